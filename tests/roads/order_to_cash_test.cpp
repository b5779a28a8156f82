// From the order to the settled title: an order typed through the order form, with a price
// released for the customer and a promotional discount, goes onto a load list, is billed by the
// billing desk's code, and its invoice carries the items, taxes, titles and NF-e row the rules
// give; the first title's Sicoob boleto, its registration in the next CNAB 240 remittance and the
// bank's return that settles it, through the boleto, remittance and return forms' code. And on
// the fresh demo alone: a load list with a financial discount, freight and PIS/COFINS billed,
// its titles through the receivables list, their boletos, the remittance, and a return that
// settles them with the discount and the interest.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "billing/faturamento_romaneio.h"
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/U_ArquivoRetornoDetalhe.h"
#include "collection/returns/importador_retorno.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/app/exports.h"
#include "framework/app/usuario_confirma.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/titles/abas_titulo_receber.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/romaneio_pedidos.h"
#include "tests/collection/base_retorno.h"
#include "tests/database/database_fixture.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

// The CNAB 240 writer and reader as Bancora exports them, for the forms that resolve them.
void GeraCnab240(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, GeraRemessaCobrancaCNAB240);
}
void ImportaCnab240(TInterfaceRetorno** form) {
  ChamaImportador(form, [](TInterfaceRetorno& f) {
    ImportaRetornoPorNome(f, "ex_importa_retorno_cobranca_cnab240");
  });
}
// The user who chooses the bank's return file and confirms everything else, processing too.
class UsuarioRetorno : public UsuarioConfirma {
 public:
  explicit UsuarioRetorno(std::string arquivo) : arquivo_(std::move(arquivo)) {}
  std::optional<std::string> ChooseFile(const ui::FileRequest& request) override {
    if (request.kind == ui::FileRequest::Kind::Open) return arquivo_;
    return UsuarioConfirma::ChooseFile(request);
  }

 private:
  std::string arquivo_;
};

// The rows of a query: columns joined by "|", rows by " "; numbers with two decimals, dates as
// their day numbers.
std::string Linhas(db::Connection& conn, const std::string& sql,
                   const std::vector<Variant>& params) {
  auto q = conn.Prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) q->SetParam(static_cast<int>(i), params[i]);
  q->Execute();
  std::string linhas;
  while (q->Next()) {
    if (!linhas.empty()) linhas += " ";
    for (int c = 0; c < q->ColumnCount(); ++c) {
      const Variant v = q->Value(c);
      std::string texto;
      if (v.Type() == VarType::Date) {
        texto = std::to_string(static_cast<long long>(std::floor(v.AsDateTime().Value)));
      } else if (v.IsNumeric()) {
        char numero[32];
        std::snprintf(numero, sizeof numero, "%.2f", v.AsFloat());
        texto = numero;
      } else if (!v.IsNullOrEmpty()) {
        texto = v.AsString();
      }
      linhas += (c ? "|" : "") + texto;
    }
  }
  return linhas;
}

// DDMMYYYY of a day.
std::string Data(double dia) {
  int a = 0, m = 0, d = 0;
  DecodeDate(TDateTime(dia), a, m, d);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d%02d%04d", d, m, a);
  return texto;
}

using teste::Arquivo;
using teste::Zeros;

// A CNAB 240 record.
std::string Registro(const std::vector<std::pair<int, std::string>>& campos) {
  return teste::Registro(240, campos);
}

// The bank's return file of Sicoob account 10 imported and processed through the return forms
// by a user who chooses the file and confirms everything; every line is processed.
void ProcessaRetorno(db::Connection& conn, const std::string& arquivo, int linhas) {
  UsuarioRetorno usuario(arquivo);
  {
    ui::ScopedDialogs comoUsuario(usuario);
    ui::ModalRunner janelas;
    janelas.SetFallback([](QWidget* janela) { ui::CloseWindow(janela); });
    double sequencialRetorno = 0;
    {
      TF_ArquivoRetorno lista(conn);
      lista.SelecionaEmpresa(1);
      lista.nedtCodBanco->SetText("756");
      sequencialRetorno = lista.NovoRetorno(10, false);
    }
    TF_ArquivoRetornoDetalhe detalhe(conn, sequencialRetorno, 1);
    detalhe.B_ImportarArquivo->Click();
    ASSERT_TRUE(detalhe.UltimaImportacao.Importado);
    EXPECT_EQ(detalhe.UltimaImportacao.Erros, 0);
    if (!detalhe.processou) detalhe.B_ProcessarRetorno->Click();
    EXPECT_TRUE(detalhe.UltimoProcessamento.Processado);
    EXPECT_EQ(detalhe.UltimoProcessamento.Postados, linhas);
  }
  ASSERT_FALSE(usuario.Mensagens.empty());
  EXPECT_EQ(usuario.Mensagens.back(),
            "Processamento concluído!\rForam processadas " + std::to_string(linhas) + " linhas.");
}

const ExportEntry kBancora[] = {
    {"ex_gera_remessa_cobranca_cnab240", reinterpret_cast<void*>(&GeraCnab240)},
    {"ex_importa_retorno_cobranca_cnab240", reinterpret_cast<void*>(&ImportaCnab240)},
};

class OrderToCash : public teste::BaseDigitacao {
 protected:
  OrderToCash() {
    static int argc = 1;
    static char nome[] = "test_roads";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    RegisterExports(kBancora);
    UsuarioDaEmpresa();
    // The customer is in SP (region 1); product 3901 is of ICMS group 7450, which sells to SP
    // under category 391 at 12 % with CST 020 and a 10 % base reduction.
    // The company's collection: the demo's Sicoob account 10 (agency 3069, wallet 1), which
    // reads its returns with the CNAB 240 importer.
    for (const char* demo : {"demo_cobranca.sql", "demo_retorno.sql"})
      for (const std::string& c : db::SplitStatements(
               ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo" / demo)))
        conn->ExecSQL(c);
    // The company keeps its accounts in reais (index 1).
    conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET CODIGO_INDICE = 1 WHERE CODIGO_EMPRESA = 1");
    for (const char* sql :
         {"UPDATE KAPRO_FIN.CLIENTE SET UF = 'SP' WHERE CODIGO_CLIENTE = 3901",
          "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) SELECT 'SP', 'SAO PAULO', 1 "
          "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ESTADO WHERE UF = 'SP')",
          "UPDATE KAPRO_MAT.ESTADO SET CODIGO_REGIAO_UF = 1 WHERE UF = 'SP'",
          "UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 7450 WHERE CODIGO_PRODUTO = 3901",
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO) VALUES (74501, 7450, 1, 391, '020', 12, "
          "10)"})
      conn->ExecSQL(sql);
  }
  std::string Linha(const std::string& sql, const std::vector<Variant>& params) {
    return Linhas(*conn, sql, params);
  }
  // Runs a step of the form; a refusal fails the test with the form's message.
  template <class F>
  void Passo(const char* nome, F&& passo) {
    try {
      passo();
    } catch (const EAbort&) {
      const auto mensagens = dialogos.Messages();
      FAIL() << nome << ": " << (mensagens.empty() ? "(no message)" : mensagens.back().text);
    }
  }
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

TEST_F(OrderToCash, OrderWithAReleaseAndADiscountIsBilledWithItsTaxesTitlesAndNfe) {
  const double hoje = std::floor(conn->SysDate().Value);
  // 1. The order, typed through the order form as the list's new command opens it.
  lista::TF_DigitacaoPedido lista(*conn);
  lista.FormShow();
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form(
      ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, lista));
  form->AbrePedido(0);
  form->Q_Pedido.Insert();
  form->FormShow();
  using F = TF_DigitacaoPedidoDetalhe;
  ui::ModalRunner itemAutomatico;
  itemAutomatico.Then([&](QWidget* w) {
    form->Q_Item_Pedido.Cancel();
    w->close();
  });
  struct Campo {
    const char* Nome;
    Variant Valor;
    void (F::*Saida)();
  };
  for (const Campo& c : {Campo{"CODIGO_ENTIDADE_REPRESENTANTE", Variant(391.0), &F::DBEdit1Exit},
                         Campo{"CODIGO_ENTIDADE_CLIENTE", Variant(3901.0), &F::DBEdit4Exit},
                         Campo{"NUMERO_TABELA", Variant("101"), &F::DBEdit5Exit},
                         Campo{"CODIGO_CONDICAO_PAGAMENTO", Variant("391"), &F::DBEdit6Exit},
                         Campo{"ID_ESPECIE_COBRANCA", Variant(392.0), &F::DBEdit11Exit}}) {
    form->Q_Pedido.FieldByName(c.Nome).SetValue(c.Valor);
    Passo(c.Nome, [&] { (form.get()->*c.Saida)(); });
  }
  form->Q_Pedido.FieldByName("DESCONTO_PROMOCIONAL").SetAsFloat(5);
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(0);
  Passo("Grava", [&] { form->Grava(); });
  form->Q_Pedido.Edit();
  const double pedido = form->Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
  ASSERT_GT(pedido, 0);

  // The price released to the customer for today: 64,00 (without it the item form proposes the
  // table's minimum, 62,50).
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
      "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, "
      "PRECO_LIBERADO) SELECT 74501, 1, 3901, 391, 391, SEQUENCIAL_PRODUTO, :D, 64 FROM "
      "KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = 3901",
      {Variant(TDateTime(hoje))});
  // 2. The item: 10 kg of product 3901, priced by the item form's lookup.
  form->AbreItens();
  {
    TF_DigitacaoPedidoDetalheProduto item(*form);
    data::Query& it = form->Q_Item_Pedido;
    it.Insert();
    it.FieldByName("CODIGO_PRODUTO").SetAsString("3901");
    it.FieldByName("QUANTIDADE").SetAsFloat(10);
    it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("KG");
    item.vSequencialTabelaPreco = 391;
    item.sequencial_produto =
        conn->SelectValue(
                "SELECT SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO "
                "= 3901")
            .AsFloat();
    const double preco = item.BuscaPrecoProduto("3901");
    EXPECT_DOUBLE_EQ(preco, 64);
    it.FieldByName("VALOR_UNITARIO").SetAsFloat(preco);
    Passo("item", [&] { it.Post(); });
  }
  // The order is worth 10 x 64,00 = 640,00 and keeps its 5 % promotional discount.
  EXPECT_EQ(Linha("SELECT VALOR_TOTAL, DESCONTO_PROMOCIONAL, SITUACAO FROM KAPRO_VEN.PEDIDO "
                  "WHERE SEQUENCIAL_PEDIDO = :P",
                  {Variant(pedido)}),
            "640.00|5.00|A");

  // 3. Its load list, made and linked by the load-list code.
  const double romaneio = romaneio::GeraNovoRomaneio(*conn, form->Q_Pedido);
  romaneio::VinculaPedido(*conn, pedido, romaneio, "DEMO", TDateTime(hoje), 1.0);
  form.reset();

  // 4. Billed by the billing desk's code.
  billing::OpcoesFaturamento opcoes;
  opcoes.RamoAtividade = "FRIG";
  opcoes.DataFaturamento = TDateTime(hoje);
  ASSERT_TRUE(billing::FaturaRomaneio(*conn, romaneio, opcoes).Faturado);
  const Variant nota = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P",
      {Variant(pedido)});
  ASSERT_FALSE(nota.IsNullOrEmpty());
  // The item at the released price: 640,00; the whole 32,00 discount its share; base
  // (640 - 32) x 0,90 = 547,20; ICMS 12 % = 65,664, 65,66.
  EXPECT_EQ(Linha("SELECT QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, "
                  "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_ICMS, ALIQUOTA_REDUCAO, "
                  "BASE_CALCULO_ICMS, VALOR_ICMS FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "10.00|64.00|640.00|32.00|020|12.00|10.00|547.20|65.66");
  // The promotional discount row (5 % of 640,00); the invoice: 640,00 - 32,00 = 608,00.
  EXPECT_EQ(Linha("SELECT TIPO, PERCENTUAL, VALOR FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "PR|5.00|32.00");
  EXPECT_EQ(Linha("SELECT TOTAL_PRODUTOS, DESCONTO, BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_TOTAL "
                  "FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "640.00|32.00|547.20|65.66|608.00");
  // The titles of 28/35/42 days: 33,3333 % of 608,00 = 202,67 twice, and the rest, 202,66.
  const auto dia = [&](int dias) { return std::to_string(static_cast<long long>(hoje) + dias); };
  EXPECT_EQ(Linha("SELECT T.VALOR, T.DATA_VENCIMENTO FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                  "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
                  "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY "
                  "T.DATA_VENCIMENTO",
                  {nota}),
            "202.67|" + dia(28) + " 202.67|" + dia(35) + " 202.66|" + dia(42));
  // The NF-e row, in typing, of the invoice's number and total; the order is billed.
  EXPECT_EQ(Linha("SELECT NF.SITUACAO, NF.MODELO_NF, NF.VALOR_TOTAL, CASE WHEN "
                  "NF.NUMERO_DOCUMENTO = TO_NUMBER(NS.NOTA_SAIDA) THEN 1 ELSE 0 END FROM "
                  "KAPRO_NFE.NOTA_FISCAL NF JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
                  "NF.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "D|55|608.00|1.00");
  EXPECT_EQ(Linha("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                  {Variant(pedido)}),
            "F");

  // 5. The first title goes to the bank, on the company's Sicoob collection; its boleto issued
  // as the title screen issues it.
  const Variant titulo = conn->SelectValue(
      "SELECT MIN(T.SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N",
      {nota});
  // The invoice's NF-e authorised (the tax authority's answer is outside this system); the
  // title's species "DP" sent to the bank; the title put on the Sicoob boleto, as the user does on
  // the title screen.
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N)",
      {nota});
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, REMESSA_BANCARIA) "
      "VALUES ('DP', 'Duplicata', 1)");
  // The title is collected by its company, in the company's currency (the real, index 1).
  EXPECT_EQ(Linha("SELECT CODIGO_EMPRESA_LOCAL, CODIGO_INDICE FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {titulo}),
            "1.00|1.00");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 1, CODIGO_BANCO = 756, "
      "SEQUENCIAL_CONTA_CORRENTE = 10 WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {titulo});
  const std::string numeroTitulo =
      conn->SelectValue(
              "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
              "SEQUENCIAL_TITULO_RECEBER = :T",
              {titulo})
          .AsString();
  ResultadoTituloBoleto boleto;
  {
    TF_eDocImpressaoBoleto emissao(*conn);
    emissao.ImpressaoBoletoPelaTelaTituloReceber = true;
    emissao.Imprimir = 0;
    LimpaClausulaIn(*conn, 10);
    InsereClausulaIn(*conn, 10, titulo);
    emissao.GerarBoleto("M", "N", 0, TDateTime(hoje), "", false, false, false);
    LimpaClausulaIn(*conn, 10);
    ASSERT_EQ(emissao.Resultados().size(), 1u);
    boleto = emissao.Resultados()[0];
  }
  ASSERT_TRUE(boleto.Emitido) << boleto.Recusa;
  ASSERT_FALSE(boleto.NossoNumero.empty());
  // The bar code: bank 756, currency 9, the due factor (days from 07/10/1997, restarting at
  // 1000 after 9999), the value 202,67 in ten digits, and the modulo-11 check digit of the other
  // 43 digits in position 5.
  const double vencimento = hoje + 28;
  const long long dias = static_cast<long long>(vencimento - EncodeDate(1997, 10, 7).Value);
  const long long fator = dias > 9999 ? 1000 + (dias - 10000) % 9000 : dias;
  char inicio[32];
  std::snprintf(inicio, sizeof inicio, "%04lld0000020267", fator);
  ASSERT_EQ(boleto.CodigoBarras.size(), 44u);
  EXPECT_EQ(boleto.CodigoBarras.substr(0, 4), "7569");
  EXPECT_EQ(boleto.CodigoBarras.substr(5, 14), inicio);
  // The free field: wallet 1, cooperative 3069, modality 01, client 098765-4, nosso número
  // 0000001 and its digit 9, installment 001.
  EXPECT_EQ(boleto.CodigoBarras.substr(19), "1306901098765400000019001");
  {
    const std::string semDv = boleto.CodigoBarras.substr(0, 4) + boleto.CodigoBarras.substr(5);
    int soma = 0, peso = 2;
    for (auto d = semDv.rbegin(); d != semDv.rend(); ++d) {
      soma += (*d - '0') * peso;
      peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = 11 - soma % 11;
    const char dv = static_cast<char>('0' + (resto == 0 || resto > 9 ? 1 : resto));
    EXPECT_EQ(boleto.CodigoBarras[4], dv);
  }

  // 6. The registration instruction the user gives the title, taken by the next remittance of
  // account 10 and written by the remittance form.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES (74001, "
      "1, :T, :D, '.')",
      {titulo, Variant(TDateTime(hoje))});
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (74001, 1, 756, 10, :D, 74)",
      {Variant(TDateTime(hoje))});
  {
    TF_ArquivoRemessaDetalheAdiciona adiciona(*conn, 74001);
    adiciona.FormShow();
    adiciona.cxRadioButton3->setChecked(true);
    adiciona.ModoAlterado();
    adiciona.Edit2->SetText(numeroTitulo);
    adiciona.B_OK->Click();
  }
  EXPECT_EQ(Linha("SELECT SEQUENCIAL_REMESSA FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE "
                  "SEQUENCIAL_INSTRUCAO_RECEBER = 74001",
                  {}),
            "74001.00");
  std::string remessa;
  {
    ui::ModalRunner janelas;
    janelas.SetFallback([](QWidget* janela) {
      if (auto* nome = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(janela)) {
        nome->B_OK->Click();
        if (!nome->isVisible()) return;
      }
      ui::CloseWindow(janela);
    });
    TF_ArquivoRemessaDetalhe detalhe(*conn, 74001);
    detalhe.Pasta = pasta;
    detalhe.b_Enviar->Click();
    ASSERT_TRUE(detalhe.UltimaGeracao.Gerada);
    remessa = ReadFileBytes(detalhe.nome_arquivo);
  }
  // The remittance: file header, lot header, the title's segments P, Q and R, lot trailer and
  // file trailer, each of 240 characters and CR LF.
  const std::string nossoNumero =
      conn->SelectValue(
              "SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
              "SEQUENCIAL_TITULO_RECEBER = :T",
              {titulo})
          .AsString();
  // The first number of bank 756's range, and its check digit: 3069 + 0000987654 + 0000001
  // weighed 3, 1, 9, 7 from the left sum to 288, remainder 2 by 11, digit 9.
  EXPECT_EQ(nossoNumero, "1");
  const std::string emissao = Data(hoje), venc = Data(vencimento);
  const std::string seuNumero = "0000000010" + Zeros(static_cast<long long>(titulo.AsFloat()), 15);
  ASSERT_EQ(remessa.size(), 7u * 242u);
  std::vector<std::string> registros;
  for (size_t i = 0; i < remessa.size(); i += 242) {
    EXPECT_EQ(remessa.substr(i + 240, 2), "\r\n");
    registros.push_back(remessa.substr(i, 240));
  }
  // The headers: company 11.222.333/0001-81, no agreement for bank 756, the account block
  // (closed by "0" in the file header), remittance number 74, layout 081, density 01600, lot
  // layout 040, today's date.
  EXPECT_EQ(registros[0].substr(0, 143),
            Registro({{1, "75600000         211222333000181"},
                      {53,
                       "03069000000001234560FRIGORIFICO DEMONSTRACAO LTDA BANCO COOPERATIVO DO "
                       "BRASIL"},
                      {143, "1"}})
                .substr(0, 143));
  EXPECT_EQ(registros[0].substr(157), Registro({{158, "00007408101600"}}).substr(157));
  EXPECT_EQ(registros[1], Registro({{1, "75600011R01  040 2011222333000181"},
                                    {54, "0306900000000123456 FRIGORIFICO DEMONSTRACAO LTDA"},
                                    {184, "00000074" + emissao + "00000000"}}));
  // Segment P: movement 01 (registration); agency 03069-0, account 000000012345-6; nosso
  // número in ten digits, installment 01, modality 01 (simple collection), form 4; wallet 1,
  // the bank prints and sends the boleto (2, 2); the title's number, due date and 202,67;
  // species 02, accepted; issued today; no interest, discount or abatement; our number (the
  // account and the title); no protest (3, 00); currency 09.
  EXPECT_EQ(registros[2],
            Registro({{1, "7560001300001P 01"},
                      {18, "0306900000000123456 "},
                      {38, "000000001901014"},
                      {58, "10 22"},
                      {63, numeroTitulo},
                      {78, venc + "000000000020267" + "00000 02A" + emissao + "0" + venc},
                      {127, std::string(69, '0')},
                      {196, seuNumero},
                      {221, "3000"},
                      {228, "090000000000"}}));
  // Segment Q: the customer 3901, CNPJ 41.555.666/0001-93, its street and number, district,
  // CEP, city and state.
  EXPECT_EQ(registros[3], Registro({{1, "7560001300002Q 012041555666000193"},
                                    {34, "SUPERMERCADO PAULISTA LTDA"},
                                    {74, "AV JOSE DE SOUZA CAMPOS 900"},
                                    {114, "CAMBUI"},
                                    {129, "13025320CAMPINAS"},
                                    {152, "SP"},
                                    {210, std::string(23, '0')}}));
  // Segment R: no fine; the lot holds five records, one title of 202,67 in simple collection;
  // the file seven.
  EXPECT_EQ(registros[4].substr(0, 89),
            "7560001300003R 01" + std::string(48, '0') + "0" + venc + std::string(15, '0'));
  EXPECT_EQ(registros[5].substr(0, 46), "75600015         000005000003" + Zeros(20267, 17) + "");
  EXPECT_EQ(registros[6].substr(0, 35), "75699999         000001000007000000");

  // 7. The bank's return: the title paid in full today (occurrence 06), credited tomorrow.
  const std::string pago = Data(hoje), credito = Data(hoje + 1);
  const std::string retorno =
      Arquivo({Registro({{1, "75600000         2"}, {53, "0306900000000123456 "}, {143, "2"}}),
               Registro({{1, "75600011T01  040 2"}, {200, credito}}),
               Registro({{1, "7560001300001T 06"},
                         {18, "0306900000000123456 "},
                         {38, "0000000019"},
                         {58, "1"},
                         {59, numeroTitulo},
                         {74, venc + "000000000020267756"},
                         {106, seuNumero + "09"}}),
               Registro({{1, "7560001300002U 06"},
                         {78, Zeros(20267, 15) + Zeros(20267, 15) + Zeros(0, 15)},
                         {138, pago + credito}}),
               Registro({{1, "75600015         000004"}}),
               Registro({{1, "75699999         000001000006"}})});
  const std::string arquivo = (pasta / "CB_ROAD.RET").string();
  WriteFileBytes(arquivo, retorno);
  ProcessaRetorno(*conn, arquivo, 1);
  // 8. The title settled on the payment day for its whole value; the account credited.
  EXPECT_EQ(Linha("SELECT VALOR_RECEBIDO, DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = :T",
                  {titulo}),
            "202.67|" + dia(0));
  EXPECT_EQ(Linha("SELECT VALOR, SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
                  "WHERE ORIGEM = 'R'",
                  {}),
            "202.67|10.00");
}

// The fresh demo as `erp-host init --demo` makes it, worked on by the session's user DEMO of
// company 1; nothing is written by hand after it.
class OrderToCashDemo : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    static int argc = 1;
    static char nome[] = "test_roads";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    RegisterExports(kBancora);
    conn = Open();
    conn->Session().User = "DEMO";
    conn->Session().Company = 1;
    static std::atomic<int> contador{0};
    pasta = std::filesystem::temp_directory_path() /
            ("kapro-road-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
  }
  void TearDown() override {
    conn.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
    DatabaseTest::TearDown();
  }
  std::string Linha(const std::string& sql, const std::vector<Variant>& params = {}) {
    return Linhas(*conn, sql, params);
  }
  Variant Valor(const std::string& sql, const std::vector<Variant>& params = {}) {
    return conn->SelectValue(sql, params);
  }
  // The registration ("Entrada de Títulos") given on the title's instruction tab, as the clerk
  // gives it from the receivable titles list.
  void Registra(double titulo) {
    TF_Titulo_Receber_Novo lista(*conn);
    lista.Filtro.Chave = titulo;
    lista.AbreTitulos();
    ASSERT_FALSE(lista.Q_Titulo_Receber.IsEmpty());
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      lista.F_Detalhe->Abas->b_add_instrucaoClick();
      w->close();
    });
    runner.Then([&](QWidget*) {
      TF_Titulo_Receber_Novo_Detalhe_Instrucao& i = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
      data::DataSet& q = *lista.F_Detalhe->Abas->DSQ_Instrucao_Titulo.GetDataSet();
      q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsInteger(1);
      i.RunAction([&] { i.DBEdit1Exit(); });
      i.B_Grava->Click();
      if (!i.isVisible()) return;
      ADD_FAILURE() << (dialogos.Messages().empty() ? "" : dialogos.Messages().back().text);
      i.close();
    });
    lista.B_AlteraClick();
    ASSERT_TRUE(runner.Done()) << (dialogos.Messages().empty() ? ""
                                                               : dialogos.Messages().back().text);
  }
  std::unique_ptr<db::Connection> conn;
  std::filesystem::path pasta;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

// Load list 8701 of the demo: an order of 28/56 days with a 2 % financial discount and freight
// of 150,00 charged to the buyer, and an order in cash, of products whose fiscal class charges
// PIS and COFINS; billed, its titles listed, their boletos issued, registered in the demo's
// Sicoob remittance, and the bank's return settles one paid on time less the discount and one
// paid late with interest, and rejects the third.
TEST_F(OrderToCashDemo, BilledTitlesReachTheBankWithTheirDiscountAndComeBackSettled) {
  const double hoje = std::floor(conn->SysDate().Value);
  billing::OpcoesFaturamento opcoes;
  opcoes.RamoAtividade = "FRIG";
  opcoes.DataFaturamento = TDateTime(hoje);
  ASSERT_TRUE(billing::FaturaRomaneio(*conn, 8701, opcoes).Faturado);
  const Variant nota = Valor(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 870101");
  const Variant notaVista = Valor(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 870102");
  ASSERT_FALSE(nota.IsNullOrEmpty());
  ASSERT_FALSE(notaVista.IsNullOrEmpty());
  // Order 870101: 10 x 60,00 = 600,00 and 4 x 50,00 = 200,00; the freight by value: 150 x
  // 600/800 = 112,50 and the rest, 37,50. ICMS (group 4001 to SP: CST 020, 12 %, base less
  // 10 %): (600 + 112,50) x 0,90 = 641,25, ICMS 76,95; (200 + 37,50) x 0,90 = 213,75, ICMS
  // 25,65. PIS 1,65 % and COFINS 7,6 % on the values: 9,90 and 45,60; 3,30 and 15,20. CFOP 5101
  // from SP to SP.
  EXPECT_EQ(Linha("SELECT CODIGO_NATUREZA_OPERACAO, VALOR_TOTAL, VALOR_FRETE, BASE_CALCULO_ICMS, "
                  "VALOR_ICMS, CODIGO_SITUACAO_PIS_COFINS, BASE_CALCULO_PIS_COFINS, ALIQUOTA_PIS, "
                  "VALOR_PIS, ALIQUOTA_COFINS, VALOR_COFINS FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO "
                  "WHERE SEQUENCIAL_NOTA_SAIDA = :N ORDER BY SEQUENCIAL_PRODUTO",
                  {nota}),
            "5101|600.00|112.50|641.25|76.95|01|600.00|1.65|9.90|7.60|45.60 "
            "5101|200.00|37.50|213.75|25.65|01|200.00|1.65|3.30|7.60|15.20");
  // The invoice: 800,00 + freight 150,00 = 950,00; ICMS 855,00 and 102,60; PIS 13,20, COFINS
  // 60,80.
  EXPECT_EQ(Linha("SELECT TOTAL_PRODUTOS, FRETE, BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_PIS, "
                  "VALOR_COFINS, VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "800.00|150.00|855.00|102.60|13.20|60.80|950.00");
  // Its titles: 475,00 at 28 and 56 days, each with the 2 % discount up to its due date; in cash
  // 5 x 60,00 = 300,00 today, without discount. Each is a Sicoob title of account 10 in
  // duplicata mercantil, commitment 5001, origin billing.
  const char* const titulos =
      "SELECT T.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY "
      "T.DATA_VENCIMENTO";
  const auto dia = [&](int dias) { return std::to_string(static_cast<long long>(hoje) + dias); };
  const std::string colunas =
      "SELECT T.VALOR, T.DATA_VENCIMENTO, T.DESCONTO, T.DATA_DESCONTO, T.CODIGO_BANCO, "
      "T.SEQUENCIAL_CONTA_CORRENTE, T.CODIGO_ESPECIE, T.CODIGO_EMPENHO, T.ORIGEM FROM "
      "KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER IN (";
  EXPECT_EQ(Linha(colunas + titulos + ") ORDER BY T.DATA_VENCIMENTO", {nota}),
            "475.00|" + dia(28) + "|2.00|" + dia(28) + "|756.00|10.00|DM|5001.00|F 475.00|" +
                dia(56) + "|2.00|" + dia(56) + "|756.00|10.00|DM|5001.00|F");
  EXPECT_EQ(Linha(colunas + titulos + ")", {notaVista}),
            "300.00|" + dia(0) + "|||756.00|10.00|DM|5001.00|F");
  const double noPrazo = Valor(std::string(titulos) + " LIMIT 1", {nota}).AsFloat();
  const double rejeitado =
      Valor(
          "SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
          "WHERE SEQUENCIAL_NOTA_SAIDA = :N",
          {nota})
          .AsFloat();
  const double atrasado = Valor(std::string(titulos) + " LIMIT 1", {notaVista}).AsFloat();
  ASSERT_NE(noPrazo, rejeitado);

  // The load list's NF-e sent by the server-mode manager to the company's e-document server
  // (here a local one, which authorises them).
  {
    edoc::ServidorEdocLocal servidor;
    conn->ExecSQL(
        "UPDATE KAPRO_NFE.PARAMETROS SET XML_HOST = '127.0.0.1', XML_PORTA = :P WHERE "
        "CODIGO_EMPRESA = 1",
        {Variant(servidor.Porta())});
    LimpaClausulaIn(*conn, 14);
    InsereClausulaIn(*conn, 14, Variant(8701));
    TF_eDoc tela(*conn);
    ASSERT_TRUE(tela.PreparaRomaneio());
    data::Query& q = tela.Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("SEL").SetValue(Variant(1));
      q.Post();
    }
    tela.gerenciaEnvioNFe(tela.selecionarNFe());
  }
  EXPECT_EQ(Linha("SELECT NF.SITUACAO FROM KAPRO_NFE.NOTA_FISCAL NF JOIN KAPRO_MAT.NOTA_SAIDA NS "
                  "ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_ROMANEIO = 8701"),
            "A A");

  // 2. The receivable titles list shows the three open titles.
  {
    TF_Titulo_Receber_Novo lista(*conn);
    lista.AbreTitulos();
    for (double t : {noPrazo, rejeitado, atrasado})
      EXPECT_TRUE(lista.Q_Titulo_Receber.Locate("CHAVE", {Variant(t)})) << t;
  }

  // 3. Their boletos, as the title screens issue them.
  {
    TF_eDocImpressaoBoleto emissao(*conn);
    emissao.ImpressaoBoletoPelaTelaTituloReceber = true;
    emissao.Imprimir = 0;
    LimpaClausulaIn(*conn, 10);
    for (double t : {noPrazo, rejeitado, atrasado}) InsereClausulaIn(*conn, 10, Variant(t));
    emissao.GerarBoleto("M", "N", 0, TDateTime(hoje), "", false, false, false);
    LimpaClausulaIn(*conn, 10);
    ASSERT_EQ(emissao.Resultados().size(), 3u);
    // The manager issued them with the NF-e: each keeps its stored boleto.
    for (const ResultadoTituloBoleto& b : emissao.Resultados()) {
      EXPECT_TRUE(b.Reaproveitado) << b.NumeroTitulo << ": " << b.Recusa;
      EXPECT_FALSE(b.NossoNumero.empty()) << b.NumeroTitulo;
    }
  }

  // 4. Registered on each title's instruction tab and taken by the demo's open Sicoob
  // remittance (900, account 10), which writes the bank file.
  for (double t : {noPrazo, rejeitado, atrasado}) Registra(t);
  std::string remessa;
  {
    TF_ArquivoRemessaDetalhe detalhe(*conn, 900);
    detalhe.Pasta = pasta;
    ui::ModalRunner janelas;
    janelas.Then([&](QWidget* w) {
      auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheAdiciona*>(w);
      ASSERT_NE(dialogo, nullptr);
      dialogo->B_OK->Click();
    });
    detalhe.b_Adiciona->Click();
    janelas.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(w);
      ASSERT_NE(d, nullptr);
      d->edtArquivo->setText("ROAD.REM");
      d->B_OK->Click();
    });
    detalhe.show();
    detalhe.b_Enviar->Click();
    ASSERT_TRUE(detalhe.UltimaGeracao.Gerada)
        << (dialogos.Messages().empty() ? "" : dialogos.Messages().back().text);
    remessa = ReadFileBytes(pasta / "ROAD.REM");
  }
  // Segment P of each title, found by our number: the account's key in ten digits and the
  // title's in fifteen.
  std::map<double, std::string> segmentos;
  for (size_t i = 0; i + 240 <= remessa.size(); i += 242) {
    const std::string r = remessa.substr(i, 240);
    if (r[13] != 'P') continue;
    const double chave = std::stod(r.substr(205, 15));
    if (r.substr(195, 10) == "0000000010") segmentos[chave] = r;
  }
  ASSERT_EQ(segmentos.count(noPrazo), 1u);
  ASSERT_EQ(segmentos.count(rejeitado), 1u);
  ASSERT_EQ(segmentos.count(atrasado), 1u);
  // The due date, the value, and the discount: a fixed amount (1) up to the due date of 2 % of
  // 475,00 = 9,50.
  for (const auto& [t, dias] : {std::pair{noPrazo, 28}, std::pair{rejeitado, 56}}) {
    const std::string& p = segmentos[t];
    EXPECT_EQ(p.substr(77, 23), Data(hoje + dias) + Zeros(47500, 15)) << t;
    EXPECT_EQ(p.substr(141, 24), "1" + Data(hoje + dias) + Zeros(950, 15)) << t;
  }
  EXPECT_EQ(segmentos[atrasado].substr(77, 23), Data(hoje) + Zeros(30000, 15));
  EXPECT_EQ(segmentos[atrasado].substr(141, 24), std::string(24, '0'));

  // 5. The bank's return, written from the remittance's own segments: the first title paid today
  // less its discount, 475,00 - 9,50 = 465,50 (occurrence 06); the title in cash paid three days
  // late with 1,20 of interest, 301,20; the third refused (occurrence 03).
  struct Pagamento {
    double Titulo;
    const char* Ocorrencia;
    long long Pago;
    double Dia;
  };
  const Pagamento pagamentos[] = {
      {noPrazo, "06", 46550, hoje}, {atrasado, "06", 30120, hoje + 3}, {rejeitado, "03", 0, hoje}};
  std::vector<std::string> registros = {
      Registro({{1, "75600000         2"}, {53, "0306900000000123456 "}, {143, "2"}}),
      Registro({{1, "75600011T01  040 2"}, {200, Data(hoje + 1)}})};
  int n = 0;
  for (const Pagamento& pg : pagamentos) {
    const std::string& p = segmentos[pg.Titulo];
    registros.push_back(Registro({{1, "75600013" + Zeros(++n, 5) + "T " + pg.Ocorrencia},
                                  {18, p.substr(17, 20)},
                                  {38, p.substr(37, 10)},
                                  {58, "1"},
                                  {59, p.substr(62, 15)},
                                  {74, p.substr(77, 23) + "756"},
                                  {106, p.substr(195, 25) + "09"}}));
    registros.push_back(Registro({{1, "75600013" + Zeros(++n, 5) + "U " + pg.Ocorrencia},
                                  {78, Zeros(pg.Pago, 15) + Zeros(pg.Pago, 15) + Zeros(0, 15)},
                                  {138, Data(pg.Dia) + Data(pg.Dia + 1)}}));
  }
  registros.push_back(Registro({{1, "75600015         000008"}}));
  registros.push_back(Registro({{1, "75699999         000001000010"}}));
  const std::string arquivo = (pasta / "CB_ROAD.RET").string();
  WriteFileBytes(arquivo, Arquivo(registros));
  // Three lines processed: two settlements and the refusal recorded on its title.
  ProcessaRetorno(*conn, arquivo, 3);

  // 6. Settled: the title paid on time for its 475,00 with the 9,50 discount, 465,50 into
  // account 10; the late one for its 300,00 with 1,20 of interest, 301,20; both on their payment
  // days (the account settles on the movement date, not the credit date). The refused one stays
  // open.
  const std::string recebimento =
      "SELECT T.VALOR_RECEBIDO, T.DATA_BAIXA, R.VALOR_BRUTO, R.DESCONTO1, R.ACRESCIMO1, "
      "R.VALOR_LIQUIDO, M.VALOR, M.SEQUENCIAL_CONTA_CORRENTE, M.DATA FROM "
      "KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.RECEBIMENTO_TITULO R ON "
      "R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER JOIN "
      "KAPRO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = "
      "R.SEQUENCIAL_MOVIMENTO_BANCARIO WHERE T.SEQUENCIAL_TITULO_RECEBER = :T";
  EXPECT_EQ(Linha(recebimento, {Variant(noPrazo)}),
            "475.00|" + dia(0) + "|475.00|9.50|0.00|465.50|465.50|10.00|" + dia(0));
  EXPECT_EQ(Linha(recebimento, {Variant(atrasado)}),
            "300.00|" + dia(3) + "|300.00|0.00|1.20|301.20|301.20|10.00|" + dia(3));
  EXPECT_EQ(Linha("SELECT NVL(VALOR_RECEBIDO, 0), DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {Variant(rejeitado)}),
            "0.00|");

  // 7. Next on this road: undoing the load list's billing, refused while a title is settled.
}

}  // namespace
}  // namespace kapro
