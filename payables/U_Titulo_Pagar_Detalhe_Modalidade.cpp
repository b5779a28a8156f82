/*
 * Builds and drives the dialog for one payment method of a payable title, with a tab of controls
 * per bank layout. The constructor creates the tabs from a table and binds their controls to the
 * detail form's Q_Titulo_Modalidade, so several controls may share one field. FormShow prepares
 * the current row, and the bank code together with leiaute_pagfor picks the tab to show. A save
 * passes through PreparaGravacao, which brings the boleto grid's values into the row and then
 * applies the rules; a refusal aborts before the write.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <cstring>
#include <set>
#include <tuple>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/construcao_modalidade.h"
#include "payables/modalidade_bancos.h"
#include "payables/modalidade_pagamento.h"
#include "payables/regras_modalidade.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

using namespace modalidade;

namespace pagar {

// Text to be spliced into a FROM clause that already has the supplier table under the alias F; it
// adds the alias CE. An entity may have several accounts, so the subquery picks the one with the
// lowest ID. Joining on the entity alone would repeat a payment row once per account. The blanks
// at both ends keep the pieces apart when they are concatenated.
const char* const kJuntaContaEntidadeFornecedor =
    " LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_ENTIDADE CE "
    "ON CE.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(X.ID_CONTA_CORRENTE_ENTIDADE) FROM "
    "KAPRO_FIN.CONTA_CORRENTE_ENTIDADE X WHERE X.ID_ENTIDADE = F.ID_ENTIDADE) ";

// Gives the query its SELECT and the update object its INSERT, UPDATE and DELETE. The three write
// statements name their parameters after the fields the SELECT yields, so an alias changed in one
// place must be changed in the other as well.
void PreparaConsultaModalidades(data::Query& q, data::UpdateSQL& upd) {
  // Bank, agency and account fall back in three steps: the row's own value, then the supplier's,
  // then the entity account CE. BANCO_CREDITO is looked up from the row's own bank, so a bank that
  // came from a fallback arrives without a name and FormShow fills it in. The typed line is also
  // cut into four blocks of 12 characters, starting at 1, 13, 25 and 37; these blocks are absent
  // from the column list below and are not written back by these statements.
  q.SQL.SetText(
      std::string(
          "SELECT /*PRG #4044*/ M.ID_TITULO_PAGAR_MODALIDADE, M.SEQUENCIAL_TITULO_PAGAR, M.VALOR, "
          "M.MODALIDADE_PAGAMENTO, M.DESCRICAO_MODALIDADE, M.CODIGO_BANCO_MODALIDADE, "
          "M.INDICATIVO_FORMA_PAGAMENTO, "
          "M.RAZAO_SOCIAL_FAVORECIDO, NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) "
          "TIPO_PESSOA_FAVORECIDO, M.CNPJ_CPF_FAVORECIDO, "
          "NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(TO_CHAR(F.CODIGO_BANCO), TO_CHAR(CE.CODIGO_BANCO))) "
          "CODIGO_BANCO_FORNECEDOR, NVL(M.CODIGO_AGENCIA_FORNECEDOR, NVL(F.CODIGO_AGENCIA, "
          "CE.AGENCIA)) CODIGO_AGENCIA_FORNECEDOR, NVL(M.DIGITO_AGENCIA_FORNECEDOR, "
          "NVL(F.DIGITO_AGENCIA, CE.DIGITO_AGENCIA)) DIGITO_AGENCIA_FORNECEDOR, "
          "NVL(M.CONTA_CORRENTE, NVL(F.CONTA_CORRENTE_FORNECEDOR, CE.CONTA)) "
          "CONTA_CORRENTE_FORNECEDOR, NVL(M.DIGITO_CONTA_CORRENTE, NVL(F.DIGITO_CONTA_CORRENTE, "
          "CE.DIGITO_CONTA)) DIGITO_CONTA_FORNECEDOR, M.TIPO_CONTA, M.TIPO_DOCUMENTO, "
          "M.CAMPO_LIVRE, "
          "M.FINALIDADE_DOC, "
          "M.FINALIDADE_TED, M.COMP_TIPO_SERVICO, M.CODIGO_COMPENSACAO, M.INSTRUCAO, "
          "M.HORA_CONSULTA_SALDO, M.CARTEIRA, M.NOSSO_NUMERO, M.VALOR_DOCUMENTO, "
          "M.FATOR_VENCIMENTO, "
          "M.CODIGO_BANCO, M.MOEDA, M.DIGITO_CODIGO_BARRA, M.CODIGO_EMPRESA_LOCAL, "
          "M.CODIGO_INDICE, "
          "M.ID_TIPO_CODBAR, M.CODIGO_BARRA_BOLETO, M.LINHA_DIGITAVEL_BOLETO, "
          "M.DATA_VENCIMENTO_BOLETO, M.DATA_PAGAMENTO_BOLETO, M.CODIGO_RASTREAMENTO, "
          "M.RECONHECIMENTO_DIVIDA, M.CODIGO_MOTIVO_ALEGACAO, M.ID_PARAMETRO_PAGAMENTO_INSS, "
          "M.CODIGO_PARAMETRO_PAG_INSS, M.TIPO_CONTRIBUINTE, M.ID_CONTRIBUINTE, "
          "M.NOME_CONTRIBUINTE, "
          "M.CODIGO_RECEITA_TRIBUTO, M.NUMERO_REFERENCIA_TRIBUTO, M.CODIGO_DIVIDA_ATIVA, "
          "M.INSCRICAO_ESTADUAL_TRIBUTO INSCRICAO_ESTADUAL, M.NUMERO_PARCELA_NOTIFICACAO, "
          "M.EXERCICIO, M.RENAVAM, M.NOVO_RENAVAM, M.UNIDADE_FEDERATIVA, M.CODIGO_MUNICIPIO, "
          "M.PLACA, "
          "M.VALOR_RECEITA_BRUTA_ACUMULADA, M.PAGAMENTO_FGTS, M.ID_FGTS, "
          "M.NUMERO_LACRE_CONECT_SOCIAL, M.DIGITO_LACRE_CONECT_SOCIAL, M.CODIGO_FILIAL, "
          "M.VALOR_HONORARIO, M.VALOR_OUTRAS_ENTIDADES, M.RAZAO_SOCIAL_PAGADOR, "
          "M.TIPO_PESSOA_PAGADOR, M.CNPJ_CPF_PAGADOR, M.RAZAO_SOCIAL_SACADOR, "
          "M.TIPO_PESSOA_SACADOR, M.CNPJ_CPF_SACADOR, NVL(M.TIPO_CHAVE, F.TIPO_CHAVE) TIPO_CHAVE, "
          "NVL(M.CHAVE_PIX, F.CHAVE_PIX) CHAVE_PIX, "
          "M.PIX_QRCODE, SUBSTR(PPI.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS, "
          "(SELECT B.NOME FROM KAPRO_FIN.BANCO B WHERE TO_CHAR(B.CODIGO_BANCO) = "
          "M.CODIGO_BANCO_FORNECEDOR) BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR, "
          "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1, "
          "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2, "
          "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3, "
          "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4 "
          "FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M JOIN KAPRO_FIN.TITULO_PAGAR T ON "
          "T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KAPRO_MAT.FORNECEDOR F "
          "ON "
          "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR") +
      kJuntaContaEntidadeFornecedor +
      "LEFT JOIN KAPRO_FIN.BANCO BM ON "
      "BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE LEFT JOIN KAPRO_RH.PARAMETRO_PAGAMENTO_INSS PPI "
      "ON PPI.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS WHERE "
      "M.SEQUENCIAL_TITULO_PAGAR = "
      ":SEQUENCIAL_TITULO_PAGAR ORDER BY M.ID_TITULO_PAGAR_MODALIDADE");
  // Stored column and the data set's field, where they differ.
  static const std::vector<std::pair<std::string, std::string>> kColunas = [] {
    // Built once, on the first call, because the list is static. Names in the loop serve both as
    // stored column and as field. A column that should be saved has to be listed here and selected
    // above: the SELECT alone makes it visible but leaves it out of the INSERT and UPDATE.
    std::vector<std::pair<std::string, std::string>> c;
    for (const char* n : {"ID_TITULO_PAGAR_MODALIDADE",
                          "SEQUENCIAL_TITULO_PAGAR",
                          "VALOR",
                          "MODALIDADE_PAGAMENTO",
                          "DESCRICAO_MODALIDADE",
                          "CODIGO_BANCO_MODALIDADE",
                          "RAZAO_SOCIAL_FAVORECIDO",
                          "TIPO_PESSOA_FAVORECIDO",
                          "CNPJ_CPF_FAVORECIDO",
                          "CODIGO_BANCO_FORNECEDOR",
                          "CODIGO_AGENCIA_FORNECEDOR",
                          "DIGITO_AGENCIA_FORNECEDOR",
                          "TIPO_CONTA",
                          "TIPO_DOCUMENTO",
                          "CAMPO_LIVRE",
                          "FINALIDADE_DOC",
                          "FINALIDADE_TED",
                          "COMP_TIPO_SERVICO",
                          "CODIGO_COMPENSACAO",
                          "INDICATIVO_FORMA_PAGAMENTO",
                          "INSTRUCAO",
                          "HORA_CONSULTA_SALDO",
                          "CARTEIRA",
                          "NOSSO_NUMERO",
                          "VALOR_DOCUMENTO",
                          "FATOR_VENCIMENTO",
                          "CODIGO_BANCO",
                          "MOEDA",
                          "DIGITO_CODIGO_BARRA",
                          "CODIGO_EMPRESA_LOCAL",
                          "CODIGO_INDICE",
                          "ID_TIPO_CODBAR",
                          "CODIGO_BARRA_BOLETO",
                          "LINHA_DIGITAVEL_BOLETO",
                          "DATA_VENCIMENTO_BOLETO",
                          "DATA_PAGAMENTO_BOLETO",
                          "CODIGO_RASTREAMENTO",
                          "RECONHECIMENTO_DIVIDA",
                          "CODIGO_MOTIVO_ALEGACAO",
                          "ID_PARAMETRO_PAGAMENTO_INSS",
                          "CODIGO_PARAMETRO_PAG_INSS",
                          "TIPO_CONTRIBUINTE",
                          "ID_CONTRIBUINTE",
                          "NOME_CONTRIBUINTE",
                          "CODIGO_RECEITA_TRIBUTO",
                          "NUMERO_REFERENCIA_TRIBUTO",
                          "CODIGO_DIVIDA_ATIVA",
                          "NUMERO_PARCELA_NOTIFICACAO",
                          "EXERCICIO",
                          "RENAVAM",
                          "NOVO_RENAVAM",
                          "UNIDADE_FEDERATIVA",
                          "CODIGO_MUNICIPIO",
                          "PLACA",
                          "VALOR_RECEITA_BRUTA_ACUMULADA",
                          "PAGAMENTO_FGTS",
                          "ID_FGTS",
                          "NUMERO_LACRE_CONECT_SOCIAL",
                          "DIGITO_LACRE_CONECT_SOCIAL",
                          "CODIGO_FILIAL",
                          "VALOR_HONORARIO",
                          "VALOR_OUTRAS_ENTIDADES",
                          "RAZAO_SOCIAL_PAGADOR",
                          "TIPO_PESSOA_PAGADOR",
                          "CNPJ_CPF_PAGADOR",
                          "RAZAO_SOCIAL_SACADOR",
                          "TIPO_PESSOA_SACADOR",
                          "CNPJ_CPF_SACADOR",
                          "TIPO_CHAVE",
                          "CHAVE_PIX",
                          "PIX_QRCODE"})
      c.emplace_back(n, n);
    // These three are selected under an alias, so the pair keeps both names. CONTA_CORRENTE, for
    // example, becomes "CONTA_CORRENTE = :CONTA_CORRENTE_FORNECEDOR" in the UPDATE.
    c.emplace_back("CONTA_CORRENTE", "CONTA_CORRENTE_FORNECEDOR");
    c.emplace_back("DIGITO_CONTA_CORRENTE", "DIGITO_CONTA_FORNECEDOR");
    c.emplace_back("INSCRICAO_ESTADUAL_TRIBUTO", "INSCRICAO_ESTADUAL");
    return c;
  }();
  // One pass builds three lists in the same order, which keeps the INSERT's columns and values
  // aligned. After two columns, colunas is "ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR"
  // and valores is ":ID_TITULO_PAGAR_MODALIDADE, :SEQUENCIAL_TITULO_PAGAR".
  std::string colunas, valores, sets;
  for (const auto& [coluna, campo] : kColunas) {
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? ":" : ", :") + campo;
    // The key stays out of the SET list, since the UPDATE uses it to find the row. Because the
    // first column is skipped here, the separator depends on sets being empty and not on the
    // position in the list.
    if (coluna != "ID_TITULO_PAGAR_MODALIDADE")
      sets += (sets.empty() ? "" : ", ") + coluna + " = :" + campo;
  }
  upd.InsertSQL.SetText("INSERT /*PRG #4044*/ INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (" + colunas +
                        ") VALUES (" + valores + ")");
  // The row is found by the key's value from before the edit, which the OLD_ prefix asks for; the
  // DELETE below does the same.
  upd.ModifySQL.SetText("UPDATE /*PRG #4044*/ KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET " + sets +
                        " WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
  upd.DeleteSQL.SetText(
      "DELETE /*PRG #4044*/ FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
      "ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
  // With cached updates an edit stays in the data set until it is applied, and the statements
  // above then carry it out. They are needed because the SELECT joins several tables while just
  // TITULO_PAGAR_MODALIDADE is to be written.
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
}

}  // namespace pagar

namespace {

// Citibank's branches, in the order the search lists them.
const std::pair<const char*, const char*> kFiliaisCitiBank[] = {
    {"001", "SÃO PAULO"},      {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},
    {"006", "RECIFE"},         {"007", "SALVADOR"},       {"008", "BRASILIA"},
    {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},       {"011", "PORTO ALEGRE"},
    {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};

// The GPS payment codes by document kind; the names known are kept, the others are empty.
const std::pair<const char*, std::vector<const char*>> kCodigosGPS[] = {
    {"1", {"1201", "3204", "4006", "6440"}},
    {"2",
     {"6009", "6106", "6203", "6300", "8001", "8109", "8133", "8141", "8150", "8168", "8176",
      "8206", "8257"}},
    {"3", {"2003", "2011", "2020", "2100", "2119", "2305", "2402", "2437", "2445", "2500",
           "2607", "2615", "2631", "2640", "2909", "2917", "3000", "4103", "4316", "5037",
           "5045", "5053", "5061", "5088", "5096", "5100", "5118", "5126", "5134", "6408"}},
    {"6",
     {"2208", "2216", "2321", "2429", "2658", "2682", "2704", "2712", "2801", "2810", "3107",
      "6432"}},
    {"7",
     {"1007", "1104", "1120", "1147", "1406", "1457", "1503", "1554", "1600", "1651", "1708",
      "6467"}},
    {"8", {"6459", "9008", "9016"}},
    {"9", {"4200", "4308"}}};
const std::pair<const char*, const char*> kNomesGPS[] = {
    {"2100", "Empresas em Geral CNPJ"},
    {"1007", "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP"}};

// The payment forms whose boleto bar code each title page checks on leaving its edit, and the
// pages that ask for the boleto's bank first.
struct TitulosDaPagina {
  // One row per bank page, matched on bank and cnab240 together. The flag matters for bank 237,
  // which has two pages with different codes: "31" on one, and "19", "30" and "31" on the other.
  int banco;
  bool cnab240;
  std::vector<std::string> codigos;
  bool bancoAntes;
};
const TitulosDaPagina kTitulosDaPagina[] = {
    {237, false, {"31"}, false},
    {399, false, {"31"}, false},
    {1, false, {"30", "31"}, false},
    {356, false, {"30", "31"}, false},
    {409, false, {"30", "31"}, false},
    {745, false, {"081"}, false},
    {341, false, {"13", "19", "28", "30", "31"}, false},
    {33, false, {"11", "30", "31"}, false},
    {237, true, {"19", "30", "31"}, false},
    {756, false, {"30", "31"}, true},
    {637, false, {"30", "31"}, true},
    {41, false, {"30", "31"}, true},
    {422, false, {"CAB", "COB"}, true},
};

}  // namespace

// Creates the controls once; later shows of the form reset and reuse them. The order matters in
// places: PageControl1 has to exist before NovaPagina adds tabs to it, and the shared query gets
// its SQL before the form is used to open rows.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(
    db::Connection& conn, TF_Titulo_Pagar_Detalhe& detalhe, QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_FinalidadeDocPagto(&conn),
      Q_CompTipoServicoPagto(&conn),
      Q_FinalidadeTedPagto(&conn),
      ComPortLeitor("", "\r\n"),
      conn_(conn),
      detalhe_(detalhe) {
  setObjectName("F_Titulo_Pagar_Detalhe_Modalidade");
  SetCaption("Modalidade de Pagamento");
  // Turns the branch table into a query without a real table behind it, one SELECT from DUAL per
  // branch. The separator is added just when the text already holds something, so the first branch
  // gives "SELECT ... '001' ... FROM DUAL" and the second is preceded by " UNION ALL ".
  for (const auto& [codigo, filial] : kFiliaisCitiBank)
    SQL_FilialCitiBank += std::string(SQL_FilialCitiBank.empty() ? "" : " UNION ALL ") +
                          "SELECT /*PRG #6018 */ '" + codigo + "' \"Código\", '" + filial +
                          "' \"Filial\" FROM DUAL";
  for (const auto& [tipo, codigos] : kCodigosGPS)
    for (const char* codigo : codigos) {
      // Stays empty for a code that has no entry in kNomesGPS, so the code is still listed, with a
      // blank description. The comparison is by text with strcmp, because the tables hold C
      // strings and == would compare addresses.
      std::string nome;
      for (const auto& [c, n] : kNomesGPS)
        if (std::strcmp(c, codigo) == 0) nome = n;
      SQL_TipoDocUnb += std::string(SQL_TipoDocUnb.empty() ? "" : " UNION ALL ") + "SELECT '" +
                        codigo + "' \"Código\", '" + nome + "' \"Descrição\", '" + tipo +
                        "' \"Tipo documento\" FROM DUAL";
    }
  // The three queries differ in one column name and the view. For FINALIDADE_DOC the result is
  // "SELECT FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC, CODIGO_BANCO FROM
  // KAPRO_FIN.V_FINALIDADE_DOC_PAGTO ...". The lookup combos created further down rely on this
  // pair of names for their key and their text. The bank parameter has no value yet at this point.
  for (const auto& [q, coluna, visao] :
       {std::tuple{&Q_FinalidadeDocPagto, "FINALIDADE_DOC", "V_FINALIDADE_DOC_PAGTO"},
        std::tuple{&Q_CompTipoServicoPagto, "COMP_TIPO_SERVICO", "V_COMP_TIPO_SERVICO_PAGTO"},
        std::tuple{&Q_FinalidadeTedPagto, "FINALIDADE_TED", "V_FINALIDADE_TED_PAGTO"}})
    q->SQL.SetText(std::string("SELECT ") + coluna + ", DESCRICAO_" + coluna +
                   ", CODIGO_BANCO FROM KAPRO_FIN." + visao +
                   " WHERE CODIGO_BANCO = :codigo_banco");
  // Has to follow the loop, which appends to the same string: wrapped earlier, the remaining codes
  // would land after the ORDER BY. The outer SELECT lets the union be sorted by its column titles,
  // first by document kind and then by code.
  SQL_TipoDocUnb = "SELECT /*PRG #6018 */ * FROM (" + SQL_TipoDocUnb +
                   ") X ORDER BY \"Tipo documento\", \"Código\"";
  resize(820, 560);
  // Settings for the bar code reader's serial line; its packets end with the "\r\n" given in the
  // initialiser list. This block sets the parameters and opens nothing itself; FormShow calls
  // AbreLeitorCodBar later on.
  ComPortLeitor.Porta().setPortName("COM2");
  ComPortLeitor.Porta().setBaudRate(QSerialPort::Baud9600);
  ComPortLeitor.Porta().setDataBits(QSerialPort::Data8);
  ComPortLeitor.Porta().setParity(QSerialPort::NoParity);
  ComPortLeitor.Porta().setStopBits(QSerialPort::OneStop);
  ComPortLeitor.Porta().setFlowControl(QSerialPort::HardwareControl);
  // The text is copied into the inner action, so the action does not depend on the caller's
  // string.
  ComPortLeitor.OnLeitura = [this](const std::string& s) {
    RunAction([this, s] { ComDataPacketLeitorPacket(s); });
  };
  // Runs through the pages at the time of the event, so it can be set before there are pages.
  // LeitorContas is null on banks without a bills page, hence the test. The handler touches
  // labels, and the destructor therefore detaches it before closing the port.
  ComPortLeitor.OnEstado = [this](bool ligado) {
    for (auto& p : Paginas)
      for (ui::Label* l : {p->LeitorTitulo, p->LeitorContas})
        if (l) l->setText(ligado ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
  };
  pagar::PreparaConsultaModalidades(detalhe_.Q_Titulo_Modalidade, upd_);
  // The banks' own exits refuse an unknown bank in their words; the save refuses it as well.
  DeclaraCodigoNaGravacao(conn_, detalhe_.Q_Titulo_Modalidade, "CODIGO_BANCO_MODALIDADE",
                          "Banco Modalidade", "KAPRO_FIN.BANCO", "CODIGO_BANCO");
  DeclaraCodigoNaGravacao(conn_, detalhe_.Q_Titulo_Modalidade, "CODIGO_BANCO_FORNECEDOR",
                          "Banco do Fornecedor", "KAPRO_FIN.BANCO", "CODIGO_BANCO");
  DeclaraCodigo(conn_, detalhe_.Q_Titulo_Modalidade, "ID_TIPO_CODBAR", "Tipo CodBar",
                "KAPRO_FIN.TIPO_CODBAR", "ID_TIPO_CODBAR");
  // The INSS payment code is typed as text; its table keys it by number.
  DeclaraCodigoNaGravacao(conn_, detalhe_.Q_Titulo_Modalidade, "CODIGO_PARAMETRO_PAG_INSS",
                          "Código de Pagamento", "KAPRO_RH.PARAMETRO_PAGAMENTO_INSS", "CODIGO",
                          ChaveCodigo::Numero);
  // A handler that is already there is kept, and none of the defaults below are then applied by
  // this form. Otherwise an inserted row gets its key, its title and a first payment form before
  // the user sees it.
  if (!detalhe_.Q_Titulo_Modalidade.AfterInsert)
    detalhe_.Q_Titulo_Modalidade.AfterInsert = [this](data::DataSet& m) {
      // The key is drawn from the sequence at insert time and not at save time, so an insert that
      // is cancelled leaves a gap in the numbers.
      m.FieldByName("ID_TITULO_PAGAR_MODALIDADE")
          .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_TITULO_PAGAR_MODALIDADE"));
      m.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(detalhe_.Chave());
      // Code and description are two stored columns, so they are set as a pair; changing one
      // default without the other would save a description that contradicts its code.
      m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01");
      m.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Crédito Conta Corrente");
      m.FieldByName("CODIGO_INDICE").SetAsString("1");
      for (const char* c :
           {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        m.FieldByName(c).SetAsFloat(0);
      // The proposed amount comes from the title's updated value and the totals read for the
      // title's payment methods, so a title split over several methods does not start again from
      // its full value by default.
      m.FieldByName("VALOR").SetAsFloat(
          pagar::ValorNovaModalidade(Numero(Titulo().FieldByName("VALOR_ATUALIZADO")),
                                     pagar::LeTotaisModalidade(conn_, detalhe_.Chave())));
      // Just a supplier type that equals "2" after trimming gives "2". No supplier row, a null, an
      // empty text or another value gives "1", so the new row has an account type in each case.
      const Variant conta = conn_.SelectValue(
          "SELECT TIPO_CONTA FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
          {Titulo().FieldByName("CODIGO_FORNECEDOR").Value()});
      m.FieldByName("TIPO_CONTA")
          .SetAsString(!conta.IsNullOrEmpty() && RetiraEspacos(conta.AsString()) == "2" ? "2"
                                                                                        : "1");
    };
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;

  // A small in-memory table that presents the boleto's parts as rows: a caption, the value and the
  // name of the field it belongs to. The title pages' grids share it through DS_Grid, so its
  // content belongs to the page in use and is closed when the form is shown again.
  Q_Grid.AddFieldDef("DESCRICAO_CAMPO", data::FieldType::String, 60);
  Q_Grid.AddFieldDef("VALOR_CAMPO", data::FieldType::String, 60);
  Q_Grid.AddFieldDef("NOME_CAMPO", data::FieldType::String, 30);
  // Keeps the user from appending a blank line to the grid: the rows stand for a fixed set of
  // fields, and a row without NOME_CAMPO would belong to none of them.
  Q_Grid.BeforeInsert = [](data::DataSet&) { Abort(); };
  // The value is carried over on both sides of a move between rows, as well as after a cell edit.
  // PreparaGravacao makes a last call with true, for the row that is still current when the user
  // saves.
  Q_Grid.BeforeScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };
  Q_Grid.AfterScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };

  B_AtualizaCadForn = new ui::SpeedButton("B_AtualizaCadForn", "&Atualizar Fornecedor", Client());
  B_AtualizaCadForn->setToolTip("Atualizar dados de conta corrente no cadastro do fornecedor");
  B_Leitor = new ui::SpeedButton("B_Leitor", "&Leitor", Client());
  B_Leitor->setToolTip("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)");
  B_Leitor->OnClick = [this] { B_LeitorClick(); };
  B_AtualizaCadForn->OnClick = [this] { RunAction([this] { B_AtualizaCadFornClick(); }); };

  // Created before the bank loop because NovaPagina adds its tabs here. The footer built next lies
  // outside the tabs, so bank and amount stay reachable even while no bank tab is shown.
  PageControl1 = new ui::PageControl("PageControl1", Client());
  auto* rodape = new ui::Panel("Panel1", Client());
  DBEdit2 = Edita("DBEdit2", rodape, ds, "CODIGO_BANCO_MODALIDADE", 6);
  SpeedButton6 = new ui::SpeedButton("SpeedButton6", "...", rodape);
  SpeedButton6->setToolTip("Pesquisa Banco");
  SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "+", rodape);
  SpeedButton7->setToolTip("Cadastrar Bancos");
  SpeedButton7->OnClick = [this] { RunAction([this] { CadastraBancosClick(); }); };
  DBText2 = new ui::DBText("DBText2", rodape);
  DBText2->SetDataSource(ds);
  DBText2->SetDataField("BANCO_MODALIDADE");
  DBEditValor = Edita("DBEditValor", rodape, ds, "VALOR", 14);
  ui::Lay(rodape, ui::Row({ui::Caption("lblBancoModalidade", "Banco Modalidade"), DBEdit2,
                           SpeedButton6, SpeedButton7, ui::Grow(DBText2),
                           ui::Caption("lblValor", "Valor"), DBEditValor}));
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  // F3 goes through the button's own click, so keyboard and mouse share one path.
  DBEdit2->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) SpeedButton6->Click();
  };

  // Describes one bank page by the names of its parts. A null has a meaning: no contas or pix
  // means that page is not built, no favorecido or dados means a generated panel name and a wider
  // fallback panel, and no formas means that the list of payment forms is filled from elsewhere
  // than a constant.
  struct Banco {
    int codigo;
    bool cnab240;
    const char *aba, *legenda, *paginas, *credito, *titulo, *contas, *pix, *codBar, *layout,
        *codBarContas, *favorecido, *dados;
    const std::vector<Forma>* formas;
  };
  // The order here is the order of the tabs and of Paginas. Bank 237 appears twice, once per file
  // layout, and the cnab240 flag is what tells the two apart in this loop and in PaginaDoBanco. A
  // new bank also needs a row in kTitulosDaPagina and, if it has a bills page, in kContas.
  const Banco bancos[] = {
      {237, false, "TabBradesco", "Bradesco", "PageControl2", "TabSheet_cc", "TabSheet_terceiro",
       nullptr, nullptr, "ed_Codigo_Barra", "rg_Linha_Barra", nullptr, nullptr, nullptr,
       &kFormasBradesco},
      {399, false, "TabHSBC", "HSBC", "PageControl3", "TabSheet1", "TabSheet2", nullptr, nullptr,
       "edtCodBarHSBC", "rgTipoLayoutHSBC", nullptr, nullptr, nullptr, &kFormasHSBC},
      {1, false, "TabBrasil", "Banco do Brasil", "pgFormaLancBB", "TabCreditoCCBB",
       "TabDupBancariaBB", nullptr, nullptr, "edtCodBarBB", "rgTipoLayoutBB", nullptr,
       "pnlFavorecidoBB", "pnlDadosFavorecidoBB", &kFormasBB},
      {356, false, "TabReal", "Banco Real", "pgFormaLancReal", "TabCreditoCCReal",
       "TabDupBancariaReal", nullptr, nullptr, "edtCodBarReal", "rgTipoLayoutReal", nullptr,
       "pnlFavorecidoReal", "pnlDadosFavorecidoReal", &kFormasReal},
      {409, false, "TabUnibanco", "Unibanco", "pgFormaLancUnb", "TabCreditoCCUnb",
       "TabDupBancariaUnb", nullptr, nullptr, "edtCodBarUnb", "rgTipoLayoutUnb", nullptr,
       "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb", &kFormasUnibanco},
      {745, false, "TabCitibank", "CitiBank", "pgFormaLancCtb", "TabCreditoCCCtb",
       "TabDupBancariaCtb", nullptr, nullptr, "edtCodBarCtb", "rgTipoLayoutCtb", nullptr,
       "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb", &kFormasCitibank},
      {341, false, "TabItau", "Itaú", "pgFormaLancItau", "TabCreditoCCItau", "TabDupBancariaItau",
       nullptr, "tbPIX", "edtCodBarItau", "rgTipoLayoutItau", nullptr, "pnlFavorecidoItau",
       "pnlDadosFavorecidoItau", &kFormasItau},
      {33, false, "TabSantander", "Santander", "pgFormaLancSantander", "TabCreditoCCSantander",
       "TabDupBancariaSantander", "TabContasTributosComCodigoBarrasSantander", nullptr,
       "edtCodBarSantander", "rgTipoLayoutSantander", "edtCodBarraSantanderCtaTriComCodigoBarra",
       "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander", &kFormasSantander},
      {237, true, "TabBradescoCNAB240", "Bradesco", "pgFormaLancBradesco", "TabCreditoCCBradesco",
       "TabDupBancariaBradesco", "TabContasTributosComCodigoBarras", "TabPix", "edtCodBarBradesco",
       "rgTipoLayoutBradesco", "edtCodBarraBradescoCtaTriComCodigoBarra", "pnlFavorecidoBradesco",
       "pnlDadosFavorecidoBradesco", &kFormasCnab240},
      {756, false, "TbSSicoob", "SICOOB", "PgCSicoob", "TbSCreditoCCSicoob", "TbSDupBancariaSicoob",
       "TbSContasTributosComCodigoBarrasSicoob", nullptr, "EdtCodBarraSicoob",
       "RdGTipoLayoutSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
       "PnlFavorecidoCPF_CNPJSicoob", nullptr, nullptr},
      {637, false, "tabSofisa", "Sofisa", "pgcSofisaTipoDocumentos", "tabSofisaContaCorrente",
       "tabSofisaTT", "tabSofisaContasTributosComCodigoBarras", "tabSofisaPIX",
       "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "EdtCodBarraSofisaCtaTriComCodigoBarra",
       "pnlSofisaFavorecido", nullptr, nullptr},
      {41, false, "tabBanrisul", "Banrisul", "pgcBanrisulTipoDocumentos",
       "tabBanrisulContaCorrente", "tabBanrisulTT", "tabBanrisulContasTributosComCodigoBarras",
       nullptr, "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout",
       "EdtCodBarraBanrisulCtaTriComCodigoBarra", "PnlBanrisulFavorecido", nullptr, nullptr},
      {422, false, "tabSafra", "Safra", "pgcSafraTipoDocumentos", "tabSafraContaCorrente",
       "tabSafraTitulo", nullptr, nullptr, "edtSafraCodBarraTT", "rgpSafraTipoLayout", nullptr,
       "PnlSafraFavorecido", nullptr, nullptr},
  };

  // Cleared before the loop because each is assigned inside one bank's branch: the first three on
  // the Pix page of bank 341, the other two on the credit page of bank 41.
  cxTipoChave = nullptr;
  memoChave = nullptr;
  memoQRCode = nullptr;
  rgpBanrisulCamaraCompensacao = nullptr;
  edt_Banrisul_chave_pix = nullptr;

  for (const Banco& b : bancos) {
    Pagina& p = NovaPagina(b.codigo, b.cnab240, b.aba, b.legenda);
    const std::string s = b.aba;
    p.FormaLancamento = new ui::ComboBox("cbFormaLancamento" + s, p.Aba);
    // Banrisul's, Safra's, Sofisa's and Sicoob's lists come from the database (AbreListasBanco).
    if (b.formas)
      for (const auto& [codigo, nome] : *b.formas) {
        // Codigos and the combo are filled in step, so entry i of one belongs to entry i of the
        // other. Sorting or filtering the combo alone would make a chosen index point to a
        // different code.
        p.Codigos.push_back(codigo);
        p.FormaLancamento->addItem(QString::fromStdString(std::string(codigo) + " - " + nome));
      }
    if (b.codigo == 1) p.FormaLancamento->setObjectName("dbFormaLancamento");
    p.SubPaginas = new ui::PageControl(b.paginas, p.Aba);
    ui::Lay(p.Aba, ui::Column({ui::Row({ui::Caption("lblForma" + s, "Forma de Lançamento"),
                                        ui::Grow(p.FormaLancamento)}),
                               ui::Grow(p.SubPaginas)}));
    // The handlers keep this pointer after the loop has gone on. That works because Paginas owns
    // its pages through unique_ptr: the vector may move its pointers as it grows, but the page
    // itself stays at its address.
    Pagina* pp = &p;
    // Qt emits activated when the user picks an entry and not when code sets the index. Showing a
    // row's stored form in the combo therefore does not run FormaLancamentoChange.
    QObject::connect(
        p.FormaLancamento, qOverload<int>(&QComboBox::activated), this,
        [this, pp](int i) { RunAction([this, pp, i] { FormaLancamentoChange(*pp, i); }); });

    // Credit to an account and the favoured party.
    p.Credito = p.SubPaginas->AddPage(b.credito, "Crédito em Conta Corrente");
    {
      Grade g(p.Credito);
      auto* favorecido =
          new ui::Panel(b.favorecido ? b.favorecido : "pnlFavorecido" + s, p.Credito);
      auto* nomeFavorecido =
          Edita("dbeFavorecido" + s, favorecido, ds, "RAZAO_SOCIAL_FAVORECIDO", 50);
      // The old Bradesco page, HSBC, Sofisa, Banrisul and Safra run FavorecidoExit when the name
      // is left. The other banks accept the name without that step.
      if ((b.codigo == 237 && !b.cnab240) || b.codigo == 399 || b.codigo == 637 || b.codigo == 41 ||
          b.codigo == 422)
        nomeFavorecido->OnExit = [this] { RunAction([this] { FavorecidoExit(); }); };
      ui::Lay(favorecido, ui::Row({ui::Caption("lblFavorecido" + s, "Favorecido"), nomeFavorecido,
                                   ui::Stretch()}));
      auto* dados = new ui::Panel(b.dados ? b.dados : "pnlDadosFavorecido" + s, p.Credito);
      auto* pessoa = new ui::DBRadioGroup("rgTipoPessoa" + s, "", dados);
      pessoa->SetItems({"Física", "Jurídica"});
      pessoa->Values = {"F", "J"};
      pessoa->SetDataSource(ds);
      pessoa->SetDataField("TIPO_PESSOA_FAVORECIDO");
      ui::Lay(dados,
              ui::Row({pessoa, ui::Caption("lblCnpj" + s, "CNPJ/CPF"),
                       Edita("dbeCnpj" + s, dados, ds, "CNPJ_CPF_FAVORECIDO", 18), ui::Stretch()}));
      g.Inteira(favorecido);
      g.Inteira(dados);
      // A bank without panels of its own falls back to a wider one. Sicoob has favorecido but no
      // dados, so both pointers lead to the same panel; HSBC has neither, so both lead to the
      // entire tab. Code that disables or hides through these pointers must reckon with that
      // reach.
      p.PnlFavorecido = b.favorecido ? static_cast<QWidget*>(favorecido) : p.Aba;
      p.PnlDadosFavorecido = b.dados        ? static_cast<QWidget*>(dados)
                             : b.favorecido ? static_cast<QWidget*>(favorecido)
                                            : static_cast<QWidget*>(p.Aba);
      auto* nomeBanco = new ui::DBText("lblBancoCredito" + s, p.Credito);
      nomeBanco->SetDataSource(ds);
      nomeBanco->SetDataField("BANCO_CREDITO");
      auto* bancoCredito =
          Edita("dbeCodBancoForn" + s, p.Credito, ds, "CODIGO_BANCO_FORNECEDOR", 5);
      p.BancoCredito = bancoCredito;
      const bool estrita = pagar::BancoListaDoBanco(b.codigo);
      // Bank and layout are copied into the handler because b refers to a table local to the
      // constructor, which is gone when the handler runs. Three ways follow: the strict check for
      // banks with their own lists, a separate one for the CNAB 240 Bradesco page, and the plain
      // name look-up below for the rest.
      bancoCredito->OnExit = [this, estrita, bancoCredito, banco = b.codigo, cnab240 = b.cnab240] {
        if (estrita) {
          RunAction([this, bancoCredito] { BancoCreditoExitEstrita(bancoCredito); });
          return;
        }
        if (banco == 237 && cnab240) {
          RunAction([this, bancoCredito] { BancoCreditoExitBradesco(bancoCredito); });
          return;
        }
        if (!Editando()) return;
        data::Field& codigo = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
        const bool vazio = Texto(codigo).empty();
        auto nome = [this, &codigo] {
          MainTable->FieldByName("BANCO_CREDITO").SetAsString(NomeBanco(conn_, codigo.Value()));
        };
        // These pages empty the name without a bank, and a failing look-up is reported.
        if (banco == 356 || banco == 409 || banco == 745 || banco == 341 || banco == 33) {
          // An empty code clears the name here, so no earlier bank's name stays beside an empty
          // field.
          if (vazio)
            MainTable->FieldByName("BANCO_CREDITO").Clear();
          else
            RunAction(nome);
          return;
        }
        // On these two pages an empty bank leaves the name as it is; for HSBC a zero counts as
        // empty too.
        if ((banco == 1 && vazio) || (banco == 399 && (vazio || Numero(codigo) == 0))) return;
        // A credit inside Banco do Brasil goes through no clearing house.
        if (banco == 1 && Texto(codigo) == "1")
          MainTable->FieldByName("CODIGO_COMPENSACAO").SetAsString("");
        // For the pages that get this far, a failed look-up is ignored: the name keeps its former
        // text and the user can leave the field.
        try {
          nome();
        } catch (const std::exception&) {
        }
      };
      static const std::pair<int, const char*> kPesquisas[] = {{1, "psqBancoBB1"},
                                                               {356, "psqBancoReal1"},
                                                               {409, "psqBancoUnb1"},
                                                               {745, "psqBancoCtb1"},
                                                               {341, "psqBancoItau1"},
                                                               {33, "psqBancoSantander1"},
                                                               {399, "SpeedButton8"},
                                                               {756, "SpeedButton29"},
                                                               {41, "btnBanrisulBancoFornecedor"},
                                                               {637, "btnSofisaBancoFornecedor"},
                                                               {422, "btnSafraBancoFornecedor"}};
      // Bank 237 is not in the table, so the starting value is what its two pages keep:
      // "psqBancoBradesco" for CNAB 240 and "SpeedButton2" for the old layout. The other banks
      // find their name in the loop. The button for registering banks is named in the same way
      // below.
      std::string pesquisa = b.cnab240 ? "psqBancoBradesco" : "SpeedButton2";
      for (const auto& [banco, nome] : kPesquisas)
        if (banco == b.codigo) pesquisa = nome;
      p.PsqBancoCredito = new ui::SpeedButton(pesquisa, "...", p.Credito);
      p.PsqBancoCredito->setToolTip("Pesquisa Banco");
      p.PsqBancoCredito->OnClick = [this, pp] {
        RunAction([this, pp] { PsqBancoCreditoClick(pp->BancoCredito); });
      };
      // The shortcut follows the state of the button, so disabling the button also closes the way
      // through F3.
      bancoCredito->OnKeyDown = [pp](int& key, int) {
        if (key == Qt::Key_F3 && pp->PsqBancoCredito->isEnabled()) pp->PsqBancoCredito->Click();
      };
      static const std::pair<int, const char*> kCadastros[] = {
          {1, "cadBanco"},        {33, "SpeedButton14"},          {41, "SpeedButton36"},
          {341, "SpeedButton21"}, {356, "SpeedButton15"},         {399, "SpeedButton11"},
          {409, "SpeedButton17"}, {422, "btnCadastraBancoSafra"}, {637, "SpeedButton35"},
          {745, "SpeedButton19"}, {756, "SpeedButton31"}};
      std::string cadastro = b.cnab240 ? "SpeedButton25" : "SpeedButton5";
      for (const auto& [banco, nome] : kCadastros)
        if (banco == b.codigo) cadastro = nome;
      p.CadastraBancos = new ui::SpeedButton(cadastro, "+", p.Credito);
      p.CadastraBancos->setToolTip("Cadastrar Bancos");
      p.CadastraBancos->OnClick = [this] { RunAction([this] { CadastraBancosClick(); }); };
      g.Linha("lblBanco" + s, "Banco",
              {bancoCredito, p.PsqBancoCredito, p.CadastraBancos, nomeBanco});
      g.Linha("lblAgencia" + s, "Agência",
              {Edita("dbeAgencia" + s, p.Credito, ds, "CODIGO_AGENCIA_FORNECEDOR", 6),
               Edita("dbeDigAgencia" + s, p.Credito, ds, "DIGITO_AGENCIA_FORNECEDOR", 2)});
      g.Linha("lblConta" + s, "Conta Corrente",
              {Edita("dbeConta" + s, p.Credito, ds, "CONTA_CORRENTE_FORNECEDOR", 12),
               Edita("dbeDigConta" + s, p.Credito, ds, "DIGITO_CONTA_FORNECEDOR", 2)});
      if (estrita) {
        // The lists the bank keeps for its transfers.
        for (const auto& [nome, legenda, coluna, lista] :
             {std::tuple{"cmbFinalidadeDoc", "Tipo de Serviço", "FINALIDADE_DOC",
                         &DS_FinalidadeDocPagto},
              std::tuple{"cmbCompTipoServico", "Finalidade DOC", "COMP_TIPO_SERVICO",
                         &DS_CompTipoServicoPagto},
              std::tuple{"cmbFinalidadeTed", "Finalidade TED", "FINALIDADE_TED",
                         &DS_FinalidadeTedPagto}}) {
          // Shows the description while storing the code: the list's key column has the same name
          // as the field in the row. Caption and column do not match by name here: "Tipo de
          // Serviço" edits FINALIDADE_DOC, and "Finalidade DOC" edits COMP_TIPO_SERVICO. Go by the
          // column when tracing a value.
          auto* c = new ui::DBLookupComboBox(nome + s, p.Credito);
          c->SetDataSource(ds);
          c->SetDataField(coluna);
          c->SetList(lista, coluna, std::string("DESCRICAO_") + coluna);
          ui::SetChars(c, 40);
          // Adding 3 to the pointer skips the "cmb" prefix, so "cmbFinalidadeDoc" gives the label
          // "lblFinalidadeDoc" plus the tab's name.
          g.Linha(std::string("lbl") + (nome + 3) + s, legenda, {c});
        }
      }
      if (b.codigo == 41) {
        rgpBanrisulCamaraCompensacao = new ui::DBRadioGroup("rgpBanrisulCamaraCompensacao",
                                                            " Câmara de Compensação ", p.Credito);
        // PreparaGravacao recognises PIX by the item's index, 2, and not by its value "009".
        // Reordering these items, or adding one before PIX, would change what the check on saving
        // takes for a Pix payment.
        rgpBanrisulCamaraCompensacao->SetItems({"DOC", "TED", "PIX"});
        rgpBanrisulCamaraCompensacao->Values = {"700", "018", "009"};
        rgpBanrisulCamaraCompensacao->SetDataSource(ds);
        rgpBanrisulCamaraCompensacao->SetDataField("CODIGO_COMPENSACAO");
        pnlBanrisulPix = new ui::Panel("pnlBanrisulPix", p.Credito);
        ckb_Banrisul_tipo_chave_pix =
            new ui::DBRadioGroup("ckb_Banrisul_tipo_chave_pix", " Tipo Chave PIX ", pnlBanrisulPix);
        ckb_Banrisul_tipo_chave_pix->SetItems(
            {"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória", "Dados Bancários"});
        EmColunas(ckb_Banrisul_tipo_chave_pix, 5);
        // The fifth kind, "05" for bank details, is offered here and not in the key groups on the
        // Pix pages. Values and captions are matched by position.
        ckb_Banrisul_tipo_chave_pix->Values = {"01", "02", "03", "04", "05"};
        ckb_Banrisul_tipo_chave_pix->SetDataSource(ds);
        ckb_Banrisul_tipo_chave_pix->SetDataField("TIPO_CHAVE");
        AposClique(ckb_Banrisul_tipo_chave_pix,
                   [this] { RunAction([this] { ckb_Banrisul_tipo_chave_pixClick(); }); });
        ckb_Banrisul_tipo_conta_pix =
            new ui::DBRadioGroup("ckb_Banrisul_tipo_conta_pix", " Tipo Conta ", pnlBanrisulPix);
        ckb_Banrisul_tipo_conta_pix->SetItems(
            {"Conta Corrente", "Conta Pagamento", "Conta Poupança"});
        EmColunas(ckb_Banrisul_tipo_conta_pix, 3);
        ckb_Banrisul_tipo_conta_pix->Values = {"01", "02", "03"};
        ckb_Banrisul_tipo_conta_pix->SetDataSource(ds);
        ckb_Banrisul_tipo_conta_pix->SetDataField("TIPO_CONTA");
        edt_Banrisul_chave_pix =
            Edita("edt_Banrisul_chave_pix", pnlBanrisulPix, ds, "CHAVE_PIX", 50);
        LigaChavePix(edt_Banrisul_chave_pix, ckb_Banrisul_tipo_chave_pix, false);
        AposClique(rgpBanrisulCamaraCompensacao,
                   [this] { RunAction([this] { rgpBanrisulCamaraCompensacaoClick(); }); });
        ui::Lay(pnlBanrisulPix,
                ui::Column({ckb_Banrisul_tipo_chave_pix, ckb_Banrisul_tipo_conta_pix,
                            ui::Row({ui::Caption("lblBanrisulChave", "Chave PIX"),
                                     edt_Banrisul_chave_pix, ui::Stretch()})}));
        g.Inteira(rgpBanrisulCamaraCompensacao);
        g.Inteira(pnlBanrisulPix);
        p.Camara = rgpBanrisulCamaraCompensacao;
      }
      if (b.codigo == 637 || b.codigo == 756 || b.codigo == 422) {
        const bool safra = b.codigo == 422;
        p.Camara = new ui::DBRadioGroup(b.codigo == 637   ? "rgpSofisaCamaraCompensacao"
                                        : b.codigo == 756 ? "cxDBRadioGroup28"
                                                          : "rgpSafraCamaraCompensacao",
                                        " Câmara de Compensação ", p.Credito);
        // The stored clearing code depends on the bank: DOC is saved as "700" for Sofisa and
        // Sicoob but as "01" for Safra, in the same column. Whoever reads CODIGO_COMPENSACAO
        // therefore needs the bank of the row as well. Safra's third choice, CC, has no
        // counterpart in the other two groups.
        p.Camara->SetItems(safra ? std::vector<std::string>{"DOC", "TED", "CC"}
                                 : std::vector<std::string>{"DOC", "TED"});
        p.Camara->Values = safra ? std::vector<std::string>{"01", "02", "03"}
                                 : std::vector<std::string>{"700", "018"};
        p.Camara->SetDataSource(ds);
        p.Camara->SetDataField("CODIGO_COMPENSACAO");
        g.Inteira(p.Camara);
        if (safra) {
          // Safra shares Banrisul's click handler, so a change to that handler affects both banks.
          AposClique(p.Camara,
                     [this] { RunAction([this] { rgpBanrisulCamaraCompensacaoClick(); }); });
          rgSafraTipoDocumento = SafraTipoDocumento("rgSafraTipoDocumento", p.Credito);
          rgSafraCodigoOcorrencia = SafraCodigoOcorrencia("rgSafraCodigoOcorrencia", p.Credito);
          g.Inteira(rgSafraTipoDocumento);
          g.Inteira(rgSafraCodigoOcorrencia);
        }
      }
      if (b.codigo == 399) {
        RadiveDBRadioGroup6 =
            new ui::DBRadioGroup("RadiveDBRadioGroup6", " Tipo Conta ", p.Credito);
        RadiveDBRadioGroup6->SetItems({"1 - Conta Corrente", "2 - Poupança"});
        RadiveDBRadioGroup6->Values = {"1", "2"};
        RadiveDBRadioGroup6->SetDataSource(ds);
        RadiveDBRadioGroup6->SetDataField("TIPO_CONTA");
        // The group has no exit of its own: choosing the type is leaving it.
        AposClique(RadiveDBRadioGroup6, [this] { RunAction([this] { FinalidadeHSBC(); }); });
        RadiveDBRadioGroup16 =
            new ui::DBRadioGroup("RadiveDBRadioGroup16", " Câmara de Compensação ", p.Credito);
        RadiveDBRadioGroup16->SetItems({"DOC", "TED"});
        RadiveDBRadioGroup16->Values = {"700", "018"};
        RadiveDBRadioGroup16->SetDataSource(ds);
        RadiveDBRadioGroup16->SetDataField("CODIGO_COMPENSACAO");
        RadiveDBRadioGroup12 = new ui::DBRadioGroup(
            "RadiveDBRadioGroup12", " Tipo do Serviço / Tipo do Pagamento ", p.Credito);
        RadiveDBRadioGroup12->SetItems(
            {"Pagamento de Dividendos", "Pagamento de Fornecedores",
             "Paramento de Tributos de Impostos", "Pagamento de Empréstimos",
             "Pagamento de Comissões", "Pagamento de Lojistas ",
             "Pagamento Despesas Viajante em Trânsito",
             "Pag. Adiantamento/Acerto despesa de Viagens", "Reembolso de Despesas",
             "Reembolso Autorizado", "Pagamento de Benefícios (Complementação Aposentaria/Pensão)",
             "Pagamento Assistência Médica/Odontológica", "Pagamento PIS/PASEP",
             "Pagamento da Guia da Previdência Social", "Pagamento Salário",
             "Pagamento Adiantamento Salário", "Pagamento Décimo Terceiro", "Pagamento de Férias",
             "Pagamento Aposentadoria/Outras"});
        // Matched to the 19 captions above by position, and not in numeric order: "Pagamento
        // Salário" is the fifteenth caption and stores the fifteenth value, "30". A caption added
        // without its value at the same place would shift the codes after it.
        RadiveDBRadioGroup12->Values = {"10", "20", "22", "34", "36", "40", "60", "61", "62", "70",
                                        "90", "91", "92", "95", "30", "31", "32", "33", "39"};
        EmColunas(RadiveDBRadioGroup12, 3);
        RadiveDBRadioGroup12->SetDataSource(ds);
        RadiveDBRadioGroup12->SetDataField("FINALIDADE_DOC");
        pnlInssHSBC = new ui::Panel("pnlInssHSBC", p.Credito);
        DBEdit11 = Edita("DBEdit11", pnlInssHSBC, ds, "CODIGO_PARAMETRO_PAG_INSS", 6);
        DBEdit11->OnExit = [this] { RunAction([this] { CodigoPagamentoExit(false); }); };
        SpeedButton9 = new ui::SpeedButton("SpeedButton9", "...", pnlInssHSBC);
        SpeedButton9->setToolTip("Pesquisa Código de Pagamento");
        SpeedButton9->OnClick = [this] {
          RunAction([this] { PesquisaCodigoPagamento(DBEdit11, false); });
        };
        auto* descricao = new ui::DBText("DBText4", pnlInssHSBC);
        descricao->SetDataSource(ds);
        descricao->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
        ui::Lay(pnlInssHSBC, ui::Row({ui::Caption("Label17", "Código Pagamento INSS"), DBEdit11,
                                      SpeedButton9, ui::Grow(descricao)}));
        // The field was created inside the layout call and no variable holds it, so it is found
        // again by its object name. Renaming "dbeCnpj" above would silently drop this handler, as
        // a failed search gives null and the body is skipped.
        if (auto* cnpj = dynamic_cast<ui::DBEdit*>(
                p.Credito->findChild<QWidget*>(QString::fromStdString("dbeCnpj" + s))))
          cnpj->OnExit = [this] { RunAction([this] { FinalidadeHSBC(); }); };
        g.Linha("lblTipoContaHSBC", "", {RadiveDBRadioGroup6, RadiveDBRadioGroup16});
        g.Inteira(RadiveDBRadioGroup12);
        g.Inteira(pnlInssHSBC);
      }
      if (b.codigo == 237 && b.cnab240) {
        rgTipoServicoBradesco = new ui::DBRadioGroup(
            "rgTipoServicoBradesco", " Tipo do Serviço / Tipo do Pagamento ", p.Credito);
        rgTipoServicoBradesco->SetItems(kServicosCnab240);
        EmColunas(rgTipoServicoBradesco, 3);
        // Captions and values are two shared lists that have to stay in step; Sofisa's Pix page
        // uses the same pair. The choice goes into FINALIDADE_DOC.
        rgTipoServicoBradesco->Values = kValoresServicosCnab240;
        rgTipoServicoBradesco->SetDataSource(ds);
        rgTipoServicoBradesco->SetDataField("FINALIDADE_DOC");
        g.Inteira(rgTipoServicoBradesco);
      }
      if (b.codigo == 745) {
        dbeFilialCitiBank = Edita("dbeFilialCitiBank", p.Credito, ds, "CODIGO_FILIAL", 5);
        dbeFilialCitiBank->OnExit = [this] { RunAction([this] { dbeFilialCitiBankExit(); }); };
        // The button is created a few lines further down. The handler reads the member when a key
        // is pressed, so the order of creation does no harm.
        dbeFilialCitiBank->OnKeyDown = [this](int& key, int) {
          if (key == Qt::Key_F3) psqFilialCitiBank->Click();
        };
        psqFilialCitiBank = new ui::SpeedButton("psqFilialCitiBank", "...", p.Credito);
        psqFilialCitiBank->setToolTip("Pesquisa Filial");
        psqFilialCitiBank->OnClick = [this] { RunAction([this] { psqFilialCitiBankClick(); }); };
        lblFilialCitiBank = new ui::Label("lblFilialCitiBank", "", p.Credito);
        lblFilialCitiBank->SetMinimumTextWidth(20);
        g.Linha("lblFilialCitiBankCaption", "Filial",
                {dbeFilialCitiBank, psqFilialCitiBank, lblFilialCitiBank});
      }
      g.Fim();
    }

    // The boleto.
    p.Titulo = p.SubPaginas->AddPage(b.titulo, "Liquidação de Títulos em Carteira de Cobrança");
    {
      Grade g(p.Titulo);
      // Bound to the same field as the bank on the credit page, so a bank typed on either page
      // appears on both. The name beside it is a plain label that has to be set by code, whereas
      // the credit page shows BANCO_CREDITO from the row.
      p.BancoTitulo = Edita("dbeBancoTitulo" + s, p.Titulo, ds, "CODIGO_BANCO_FORNECEDOR", 5);
      p.NomeBancoTitulo = new ui::Label("lblNomeBancoTitulo" + s, "", p.Titulo);
      p.NomeBancoTitulo->SetMinimumTextWidth(30);
      p.BancoTitulo->OnExit = [this, pp] { RunAction([this, pp] { BancoTituloExit(*pp); }); };
      p.TipoCodBar = Edita("dbeTipoCodBar" + s, p.Titulo, ds, "ID_TIPO_CODBAR", 6);
      p.TipoCodBar->OnExit = [this, pp] { RunAction([this, pp] { TipoCodBarExit(*pp); }); };
      p.PsqBancoTitulo = new ui::SpeedButton("psqBancoTitulo" + s, "...", p.Titulo);
      p.PsqBancoTitulo->setToolTip("Pesquisa Banco");
      p.PsqBancoTitulo->OnClick = [this, pp] {
        RunAction([this, pp] { PsqBancoTituloClick(*pp); });
      };
      p.PsqTipoCodBar = new ui::SpeedButton("psqTipoCodBar" + s, "...", p.Titulo);
      p.PsqTipoCodBar->setToolTip("Pesquisa Tipo de Código de Barras");
      p.PsqTipoCodBar->OnClick = [this, pp] { RunAction([this, pp] { PsqTipoCodBarClick(*pp); }); };
      p.BancoTitulo->OnKeyDown = [pp](int& key, int) {
        if (key == Qt::Key_F3 && pp->BancoTitulo->isEnabled()) pp->PsqBancoTitulo->Click();
      };
      p.TipoCodBar->OnKeyDown = [pp](int& key, int) {
        if (key == Qt::Key_F3 && pp->PsqTipoCodBar->isEnabled()) pp->PsqTipoCodBar->Click();
      };
      p.TipoLayout = new ui::RadioGroup(b.layout, " Tipo Lay-Out ", p.Titulo);
      p.TipoLayout->SetItems({"Código de Barra", "Linha Digitável"});
      p.TipoLayout->SetItemIndex(0);
      // Attached after the first selection has been made, so building the page cannot trigger
      // MontaGridCampoBoleto while the page is still incomplete.
      p.TipoLayout->OnClick = [this] { RunAction([this] { MontaGridCampoBoleto(); }); };
      // A plain edit with no field behind it: what is typed or scanned reaches the row through the
      // handlers below and nothing restores it from the row by itself. FormShow empties it so that
      // the code of an earlier row does not linger.
      p.CodBar = new ui::Edit(b.codBar, p.Titulo);
      ui::SetChars(p.CodBar, 50);
      p.CodBar->setMaxLength(47);
      // Both conditions are needed. By bank alone, the two rows for 237 would both match and the
      // later one would overwrite the first for either page.
      for (const TitulosDaPagina& t : kTitulosDaPagina)
        if (t.banco == b.codigo && t.cnab240 == b.cnab240) {
          p.CodigosTitulo = t.codigos;
          p.BancoAntes = t.bancoAntes;
        }
      p.CodBar->OnExit = [this, pp] { RunAction([this, pp] { CodBarTituloExit(*pp); }); };
      p.CodBar->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
          RunAction([this] { SetarCodBarraBoleto(); });
      };
      p.LeitorTitulo = new ui::Label("lblLeitor" + s, "Leitor CodBar desativado", p.Titulo);
      p.Grade = new ui::DBGrid("grdCampos" + s, p.Titulo);
      // The grids of the bank pages show one shared table, so rebuilding it for one page changes
      // what the others would show. Just the value column can be edited; the caption describes the
      // row.
      p.Grade->SetDataSource(&DS_Grid);
      ui::GridColumn descricao = ui::GridColumn::Of("colDescricao" + s, "DESCRICAO_CAMPO", "Campo");
      descricao.Width = 220;
      ui::GridColumn valor = ui::GridColumn::Of("colValor" + s, "VALOR_CAMPO", "Valor");
      valor.Width = 260;
      valor.Editable = true;
      p.Grade->SetColumns({descricao, valor});
      p.Grade->OnCellEdited = [this](int, const Variant&) { SetaValorCampoBoleto(false); };
      if (b.codigo == 1 || b.codigo == 356) {
        p.Fgts = new ui::DBCheckBox(b.codigo == 1 ? "ckPagFGTSBB" : "ckPagFGTSReal",
                                    "Pagamento de FGTS", p.Titulo);
        p.Fgts->SetDataSource(ds);
        p.Fgts->SetDataField("PAGAMENTO_FGTS");
        // A new FGTS payment is made for a company (contributor kind 2).
        QObject::connect(p.Fgts, &QCheckBox::clicked, this, [this] {
          // The contributor kind is set while the row is being inserted and the box is ticked. In
          // an existing row the stored kind is kept, and clearing the box does not undo it. The
          // screen is set up again after the change, as the tick influences what is to be filled
          // in.
          RunAction([this] {
            if (!Editando()) return;
            data::DataSet& m = *MainTable;
            if (m.State() == data::DataSetState::Insert &&
                Numero(m.FieldByName("PAGAMENTO_FGTS")) == 1)
              m.FieldByName("TIPO_CONTRIBUINTE").SetAsString("2");
            ConfiguraTelaModalidade();
          });
        });
        g.Inteira(p.Fgts);
      }
      if (b.codigo == 237 && b.cnab240) {
        rgTipoServicoDupBradesco = new ui::DBRadioGroup(
            "rgTipoServicoDupBradesco", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo);
        rgTipoServicoDupBradesco->SetItems(
            {"Pagamento Fornecedores", "Pagamentos Diversos", "Tributos"});
        EmColunas(rgTipoServicoDupBradesco, 3);
        // Writes to FINALIDADE_DOC, the same field as the longer group on the credit page. A value
        // chosen there that is none of these three has no matching item here.
        rgTipoServicoDupBradesco->Values = {"20", "98", "22"};
        rgTipoServicoDupBradesco->SetDataSource(ds);
        rgTipoServicoDupBradesco->SetDataField("FINALIDADE_DOC");
        g.Inteira(rgTipoServicoDupBradesco);
      }
      if (b.codigo == 422) {
        rgSafraTipoDocumentoTT = SafraTipoDocumento("rgSafraTipoDocumentoTT", p.Titulo);
        rgSafraCodigoOcorrenciaTT = SafraCodigoOcorrencia("rgSafraCodigoOcorrenciaTT", p.Titulo);
        g.Inteira(rgSafraTipoDocumentoTT);
        g.Inteira(rgSafraCodigoOcorrenciaTT);
      }
      g.Linha("lblBancoTitulo" + s, "Banco", {p.BancoTitulo, p.PsqBancoTitulo, p.NomeBancoTitulo});
      g.Linha("lblTipoCodBar" + s, "Tipo CodBar", {p.TipoCodBar, p.PsqTipoCodBar});
      g.Inteira(p.TipoLayout);
      g.Linha("lblCodBar" + s, "Código de Barras", {p.CodBar, p.LeitorTitulo});
      // Added to the layout directly so that the grid spans both columns. The counter has moved on
      // by one after this line, which is why the stretch below goes to linha - 1: that is the
      // grid's row, and it takes the spare height.
      g.g->addWidget(p.Grade, g.linha++, 0, 1, 2);
      g.g->setRowStretch(g.linha - 1, 1);
    }

    // Which tax pages a bank gets depends on the branch: six pages use ConstroiTributos, three use
    // ConstroiTributoBanco, and the old Bradesco layout has its own. HSBC, Citibank and Safra
    // match none of the three.
    if (b.codigo == 356 || b.codigo == 409 || b.codigo == 341 || b.codigo == 1 || b.codigo == 33 ||
        (b.codigo == 237 && b.cnab240))
      ConstroiTributos(p);
    if (b.codigo == 41 || b.codigo == 637 || b.codigo == 756) ConstroiTributoBanco(p);
    if (b.codigo == 237 && !b.cnab240) ConstroiBradescoAntigo(p);

    if (b.contas) {
      // The names of the bills page's controls, by bank.
      struct NomesContas {
        int banco;
        const char *layout, *bloco, *sufixo, *vencimento, *valor;
      };
      static const NomesContas kContas[] = {
          {237, "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtLinDig",
           "BradescoCtaTriComCodigoBarra", "edtDataVencimentoCtaTriComCodigoBarra",
           "edtValorCtaTriComCodigoBarra"},
          {33, "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtLinDig",
           "SantanderCtaTriComCodigoBarra", "edtDataVencimentoSantanderCtaTriComCodigoBarra",
           "edtValorSantanderCtaTriComCodigoBarra"},
          {756, "RdGTipoLayoutTributosSicoob", "EdtLinDig", "SicoobCtaTriComCodigoBarra",
           "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra"},
          {637, "RdGTipoLayoutTributosSofisa", "EdtLinDig", "SofisaCtaTriComCodigoBarra",
           "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra"},
          {41, "RdGTipoLayoutTributosBanrisul", "EdtLinDig", "BanrisulCtaTriComCodigoBarra",
           "edtDataVencimentoBanrisulCtaTriComCodigoBarra",
           "edtValorBanrisulCtaTriComCodigoBarra"}};
      // Starts on the first row so that the pointer is valid whatever the bank. The five pages
      // that have a contas name each find their own row; another bank given such a name without a
      // row here would take over Bradesco's control names.
      const NomesContas* n = &kContas[0];
      for (const NomesContas& c : kContas)
        if (c.banco == b.codigo) n = &c;
      p.Contas = p.SubPaginas->AddPage(b.contas, "Contas e Tributos com Código de Barras");
      Grade g(p.Contas);
      p.TipoLayoutContas = new ui::RadioGroup(n->layout, " Tipo Lay-Out ", p.Contas);
      p.TipoLayoutContas->SetItems({"Código de Barra", "Linha Digitável"});
      p.TipoLayoutContas->SetItemIndex(0);
      p.TipoLayoutContas->OnClick = [this, pp] {
        RunAction([this, pp] {
          ConfiguraLayoutCtaTri(pp->TipoLayoutContas->ItemIndex() == 1 ? "L" : "B");
        });
      };
      // Unlike the boleto page's edit, this one is bound to the row, so a stored bar code is shown
      // as soon as the row is read.
      p.CodBarContas = Edita(b.codBarContas, p.Contas, ds, "CODIGO_BARRA_BOLETO", 50);
      p.CodBarContas->OnExit = [this, pp] { RunAction([this, pp] { CodBarContasExit(*pp); }); };
      p.LeitorContas = new ui::Label("lblLeitorContas" + s, "Leitor CodBar", p.Contas);
      auto* limpaCodigo = new ui::SpeedButton("btnLimpaCodBarContas" + s, "Limpa", p.Contas);
      limpaCodigo->OnClick = [this, pp] {
        // The focus moves even when the row is not being edited. The button for the typed line,
        // further down, returns early in that case and does nothing.
        if (Editando()) MainTable->FieldByName("CODIGO_BARRA_BOLETO").Clear();
        pp->CodBarContas->setFocus();
      };
      // Four fields of 12 characters match the blocks cut by the SELECT, so a 48-character line
      // fills them exactly. Banrisul's fourth block has a different name prefix from its first
      // three: "edtLinDig4" against "EdtLinDig1".
      for (int k = 0; k < 4; ++k) {
        const std::string campo = "LINHA_DIGITAVEL_BLOCO" + std::to_string(k + 1);
        p.Blocos[k] = Edita(std::string(k == 3 && b.codigo == 41 ? "edtLinDig" : n->bloco) +
                                std::to_string(k + 1) + n->sufixo,
                            p.Contas, ds, campo, 13);
        p.Blocos[k]->setMaxLength(12);
        // The pointer is copied for the handler, since k has changed by the time the field is
        // left.
        ui::DBEdit* bloco = p.Blocos[k];
        p.Blocos[k]->OnExit = [this, pp, bloco] {
          RunAction([this, pp, bloco] { BlocoLinhaExit(*pp, bloco); });
        };
      }
      auto* limpaLinha = new ui::SpeedButton("btnLimpaLinhaContas" + s, "Limpa", p.Contas);
      limpaLinha->OnClick = [this, pp] {
        if (!Editando()) return;
        for (int k = 1; k <= 4; ++k)
          MainTable->FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(k)).Clear();
        pp->Blocos[0]->setFocus();
      };
      p.VencimentoContas = Edita(n->vencimento, p.Contas, ds, "DATA_VENCIMENTO_BOLETO", 10);
      // Edits the same VALOR as the field in the footer, so there is one amount and not two to
      // reconcile.
      p.ValorContas = Edita(n->valor, p.Contas, ds, "VALOR", 14);
      g.Inteira(p.TipoLayoutContas);
      g.Linha("lblCodBarContas" + s, "Código de Barras",
              {p.CodBarContas, limpaCodigo, p.LeitorContas});
      g.Linha("lblLinhaContas" + s, "Linha Digitável",
              {p.Blocos[0], p.Blocos[1], p.Blocos[2], p.Blocos[3], limpaLinha});
      g.Linha("lblVencContas" + s, "Data Vencimento", {p.VencimentoContas});
      g.Linha("lblPagtoContas" + s, "Data Pagamento",
              {Edita("dbePagamentoContas" + s, p.Contas, ds, "DATA_PAGAMENTO_BOLETO", 10)});
      g.Linha("lblValorContas" + s, "Valor", {p.ValorContas});
      g.Fim();
    }

    // Sofisa's Pix page also asks for the kind of payment and keeps its controls in members of the
    // form. The page's own TipoChave, Chave and QrCode are set in the other branch, so code that
    // goes through those pointers has to allow for this bank.
    if (b.pix && b.codigo == 637) {
      p.Pix = p.SubPaginas->AddPage(b.pix, "PIX");
      Grade g(p.Pix);
      ckb_Sofisa_tipo_chave_pix =
          new ui::DBRadioGroup("ckb_Sofisa_tipo_chave_pix", " Tipo Chave ", p.Pix);
      ckb_Sofisa_tipo_chave_pix->SetItems({"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória"});
      EmColunas(ckb_Sofisa_tipo_chave_pix, 4);
      ckb_Sofisa_tipo_chave_pix->Values = {"01", "02", "03", "04"};
      ckb_Sofisa_tipo_chave_pix->SetDataSource(ds);
      ckb_Sofisa_tipo_chave_pix->SetDataField("TIPO_CHAVE");
      edt_Sofisa_chave_pix = Edita("edt_Sofisa_chave_pix", p.Pix, ds, "CHAVE_PIX", 50);
      LigaChavePix(edt_Sofisa_chave_pix, ckb_Sofisa_tipo_chave_pix, false);
      edt_sofisa_pix_qrcode = new ui::DBMemo("edt_sofisa_pix_qrcode", p.Pix);
      edt_sofisa_pix_qrcode->SetDataSource(ds);
      edt_sofisa_pix_qrcode->SetDataField("PIX_QRCODE");
      ckb_sofisa_tipo_do_pagamento =
          new ui::DBRadioGroup("ckb_sofisa_tipo_do_pagamento", " Tipo do Pagamento ", p.Pix);
      ckb_sofisa_tipo_do_pagamento->SetItems(kServicosCnab240);
      EmColunas(ckb_sofisa_tipo_do_pagamento, 3);
      ckb_sofisa_tipo_do_pagamento->Values = kValoresServicosCnab240;
      ckb_sofisa_tipo_do_pagamento->SetDataSource(ds);
      ckb_sofisa_tipo_do_pagamento->SetDataField("FINALIDADE_DOC");
      g.Inteira(ckb_Sofisa_tipo_chave_pix);
      g.Linha("lblChaveSofisa", "Chave", {edt_Sofisa_chave_pix});
      g.Linha("lblQRCodeSofisa", "QR-Code", {edt_sofisa_pix_qrcode});
      g.Inteira(ckb_sofisa_tipo_do_pagamento);
      g.Fim();
    } else if (b.pix) {
      p.Pix = p.SubPaginas->AddPage(b.pix, "Pix");
      Grade g(p.Pix);
      const bool itau = b.codigo == 341;
      auto* tipo = new ui::DBRadioGroup(itau ? "cxTipoChave" : "cxDBRG_tipo_chave_pix",
                                        " Tipo Chave ", p.Pix);
      tipo->SetItems({"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória"});
      EmColunas(tipo, 4);
      tipo->Values = {"01", "02", "03", "04"};
      tipo->SetDataSource(ds);
      tipo->SetDataField("TIPO_CHAVE");
      auto* chave = Edita(itau ? "memoChave" : "DBM_chave_pix", p.Pix, ds, "CHAVE_PIX", 40);
      auto* qr = new ui::DBMemo(itau ? "memoQRCode" : "DBM_pix_qrcode", p.Pix);
      qr->SetDataSource(ds);
      qr->SetDataField("PIX_QRCODE");
      g.Inteira(tipo);
      g.Linha("lblChave" + s, "Chave", {chave});
      g.Linha("lblQRCode" + s, "QR-Code", {qr});
      g.Fim();
      // Kept on the page because Itaú and the CNAB 240 Bradesco page both pass here. Itaú's
      // controls are stored in form members as well, and it alone passes true to LigaChavePix.
      p.TipoChave = tipo;
      p.Chave = chave;
      p.QrCode = qr;
      if (itau) {
        cxTipoChave = tipo;
        memoChave = chave;
        memoQRCode = qr;
      }
      LigaChavePix(chave, tipo, itau);
    }
    ConstroiServicos(p);
  }
  auto* barra = new ui::Panel("pnlBarra", Client());
  ui::Lay(barra, ui::Row({B_AtualizaCadForn, B_Leitor, ui::Stretch()}));
  pnlObservacao = new ui::Panel("pnlObservacao", Client());
  auto* observacao = new ui::DBMemo("DBMemoObservacaoPagfor", pnlObservacao);
  // Shows a text of the title and not of the payment row, hence the other data source; it is
  // read-only because this dialog saves the payment row.
  observacao->SetDataSource(&detalhe_.Lista().DS_TituloPagar);
  observacao->SetDataField("OBSERVACAO_PAGFOR");
  observacao->SetReadOnly(true);
  observacao->setMaximumHeight(48);
  ui::Lay(pnlObservacao,
          ui::Row({ui::Caption("lblObservacao", "Observação"), ui::Grow(observacao)}));
  pnlObservacao->setVisible(false);
  lblFaltaBanco = new ui::Label("lblFaltaBanco", "", Client());
  lblFaltaBanco->setWordWrap(true);
  lblFaltaBanco->setVisible(false);
  ui::Lay(Client(),
          ui::Column({barra, lblFaltaBanco, ui::Grow(PageControl1), pnlObservacao, rodape}));
  FirstTabField = DBEdit2;
  // The tabs start hidden, so nothing can be entered before a bank is known. MostraTabBanco shows
  // the one that fits.
  for (auto& p : Paginas) MostraAba(PageControl1, p->Aba, false);
}

// The order counts: the state handler goes first, so that closing the port cannot call it; then
// the port is closed; the controls are destroyed last, when no reader event can reach their labels
// any more.
TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
  // The lamps' labels go with the controls.
  ComPortLeitor.OnEstado = nullptr;
  ComPortLeitor.Fecha();
  DestroyControls();
}

// Adds a tab and hands back the page stored in Paginas, which owns it. The caller fills in the
// rest of the controls; what a bank does not have is left as the Pagina type initialises it.
TF_Titulo_Pagar_Detalhe_Modalidade::Pagina& TF_Titulo_Pagar_Detalhe_Modalidade::NovaPagina(
    int banco, bool cnab240, const std::string& aba, const std::string& legenda) {
  auto p = std::make_unique<Pagina>();
  p->Banco = banco;
  p->Cnab240 = cnab240;
  p->Aba = PageControl1->AddPage(aba, legenda);
  Paginas.push_back(std::move(p));
  return *Paginas.back();
}

// The list form's own data set, positioned on the current title. It is a live reference, so moving
// the list to another title changes what the code here reads.
data::DataSet& TF_Titulo_Pagar_Detalhe_Modalidade::Titulo() {
  return detalhe_.Lista().Q_TituloPagar;
}

// Guards the writes made from the controls' handlers, which may fire while the row is just being
// viewed. It also answers false before MainTable is set, so early events do no harm.
bool TF_Titulo_Pagar_Detalhe_Modalidade::Editando() const {
  return MainTable && (MainTable->State() == data::DataSetState::Edit ||
                       MainTable->State() == data::DataSetState::Insert);
}

// Finds the page for the row's bank, or null when the table is missing or closed or when no page
// has that bank. The layout counts for bank 237 alone: with leiaute_pagfor "CNAB 240" it returns
// the second Bradesco page, with other text the first. For bank 341 the layout is ignored.
TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* TF_Titulo_Pagar_Detalhe_Modalidade::PaginaDoBanco() {
  if (!MainTable || !MainTable->Active()) return nullptr;
  const int banco = static_cast<int>(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")));
  const bool cnab240 = leiaute_pagfor == "CNAB 240";
  for (auto& p : Paginas)
    if (p->Banco == banco && (banco != 237 || p->Cnab240 == cnab240)) return p.get();
  return nullptr;
}

// Shows the tab of the current bank and hides the rest. With no matching page it leaves the hint
// visible and stops. The bank's lists are opened before ConfiguraTelaModalidade, so the screen is
// set up with its lookups ready. Call it after a change of bank or of leiaute_pagfor, as nothing
// here watches them.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
  Pagina* atual = PaginaDoBanco();
  DBEditValor->SetReadOnly(false);
  for (auto& p : Paginas) MostraAba(PageControl1, p->Aba, p.get() == atual);
  V_ModalidadePagamento.clear();
  AvisaFaltaBanco(atual == nullptr);
  if (!atual) return;
  if (pagar::BancoListaDoBanco(atual->Banco)) AbreListasBanco(*atual);
  PageControl1->SetActivePage(atual->Aba);
  ConfiguraTelaModalidade();
}

// Tells the user why no tab is visible. No bank, or zero, asks for one; a bank without a page is
// named in the text, so 999 gives "O Banco Modalidade 999 não tem aba...". A null or zero amount
// adds a second sentence. With a page, or without an open table, the text stays empty and the
// label is hidden.
void TF_Titulo_Pagar_Detalhe_Modalidade::AvisaFaltaBanco(bool semPagina) {
  std::string aviso;
  if (semPagina && MainTable && MainTable->Active()) {
    const double banco = Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE"));
    aviso = banco == 0 ? "Informe o Banco Modalidade (F3 pesquisa): a forma de pagamento e a conta "
                         "do favorecido são escolhidas na aba do banco."
                       : "O Banco Modalidade " + FormatFloat("0", banco) +
                             " não tem aba de pagamento nesta tela: informe outro banco.";
    const data::Field& valor = MainTable->FieldByName("VALOR");
    if (valor.IsNull() || valor.AsFloat() == 0) aviso += " Informe também o Valor a pagar.";
  }
  lblFaltaBanco->setText(QString::fromStdString(aviso));
  lblFaltaBanco->setVisible(!aviso.empty());
}

// Prepares the form for the row that the caller has already put in edit or insert. MainTable is
// set first because the helpers depend on it. The steps build on one another: tab, supplier
// defaults, clearing for Pix, and the locks at the end.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow() {
  FirstTabField = DBEdit2;
  MainTable = &detalhe_.Q_Titulo_Modalidade;
  B_Novo->setEnabled(detalhe_.Lista().utiliza_devolucao == 0);
  // Has to precede MostraTabBanco, since the choice between the two Bradesco pages rests on this
  // text.
  if (MainTable->State() == data::DataSetState::Edit)
    leiaute_pagfor = Texto(MainTable->FieldByName("LEIAUTE_PAGFOR"));
  pnlPagadorItau->setVisible(false);
  MostraTabBanco();
  TF_DetailGrid2::FormShow();
  // Drops the boleto lines left by the row shown before, so they cannot be taken for values of
  // this one.
  Q_Grid.Close();
  const std::string forma = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  // The account's bank named, the supplier's too when the row has none of its own.
  if (forma != "45" && forma != "47" && Editando() &&
      !Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    // A name that cannot be found does not keep the form from opening; the bank code is still
    // there and the name stays as it was read.
    try {
      MainTable->FieldByName("BANCO_CREDITO")
          .SetAsString(NomeBanco(conn_, MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").Value()));
    } catch (const std::exception&) {
    }
  }
  // These controls are not bound to the row, so they would still show the last row's code and
  // layout choice. TipoLayoutContas is null on pages without bills.
  for (auto& p : Paginas) {
    p->CodBar->clear();
    p->TipoLayout->SetItemIndex(0);
    if (p->TipoLayoutContas) p->TipoLayoutContas->SetItemIndex(0);
  }
  SetaModalidadeBB();
  ConfiguraTelaModalidade();
  if (MainTable->State() == data::DataSetState::Insert) {
    // The supplier's account where the row has none.
    const Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
    // Field of the row on the left, supplier column on the right; the names differ for bank,
    // agency and check digit. The agency digit, for instance, is read from DIGITO_AGENCIA into
    // DIGITO_AGENCIA_FORNECEDOR.
    const std::pair<const char*, const char*> contas[] = {
        {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
        {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"},
        {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
        {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
        {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
    for (const auto& [campo, coluna] : contas) {
      // The try is inside the loop so that one failed field does not stop the others from being
      // filled. A field that already has text is left alone.
      try {
        data::Field& f = MainTable->FieldByName(campo);
        if (!Texto(f).empty()) continue;
        const Variant v = BuscaValorCampo(conn_, "KAPRO_MAT.FORNECEDOR", coluna,
                                          "CODIGO_FORNECEDOR", "", fornecedor);
        if (!v.IsNullOrEmpty()) f.SetAsString(v.AsString());
      } catch (const std::exception&) {
      }
    }
  }
  // Read again at this point and not taken from forma, because the row has passed through several
  // set-up calls since then.
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  if (Editando() &&
      (codigo == "45" || (codigo == "47" && MainTable->State() == data::DataSetState::Edit))) {
    // Form "45" keeps the Pix key and drops the QR code; "47" does the opposite. Neither needs a
    // bank account, so those fields are emptied, which for a new "45" row also undoes the supplier
    // defaults copied just above. That is why this comes second. A new "47" row is not cleared
    // here; one being edited is.
    for (const char* c :
         {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
          "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
      MainTable->FieldByName(c).Clear();
    if (codigo == "45") MainTable->FieldByName("PIX_QRCODE").Clear();
    if (codigo == "47") {
      MainTable->FieldByName("TIPO_CHAVE").Clear();
      MainTable->FieldByName("CHAVE_PIX").Clear();
    }
  }
  const double favorecido = Numero(Titulo().FieldByName("CODIGO_FAVORECIDO"));
  // A title with a favoured party of its own may carry that party's account, so writing it to the
  // supplier's record is not offered. The same number, when positive, locks the favoured party's
  // fields two lines below.
  B_AtualizaCadForn->setEnabled(favorecido == 0);
  AbreLeitorCodBar();
  TravaFavorecido(favorecido > 0);
  if (detalhe_.v_nota_entrada_fechado) {
    // Comes after the other set-up because earlier lines enable some of the same buttons; placed
    // before them, B_Novo or B_AtualizaCadForn could be enabled again although the entry note is
    // closed.
    HabilitaControles(PageControl1, false);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo,
                                                      B_Grava, B_AtualizaCadForn, B_Leitor})
      w->setEnabled(false);
  }
  // Taken at the very end, once defaults and clearing have settled, so it holds the bank the user
  // actually starts from.
  NovoCodBanco = Numero(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR"));
}

// Writes the row's bank, agency and account straight to the supplier, independent of the cached
// changes of the payment row; cancelling the dialog later does not take this back by itself. A
// database error is shown and swallowed, so the caller gets no sign of failure.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaContaFornecedor() {
  data::DataSet& m = *MainTable;
  try {
    // Agency and account go as typed: a number would drop their leading zeros.
    conn_.ExecSQL(
        "UPDATE /*PRG #6018 */ kapro_mat.fornecedor SET codigo_banco = :banco, codigo_agencia = "
        ":agencia, digito_agencia = :digito_agencia, conta_corrente_fornecedor = :conta, "
        "digito_conta_corrente = :digito_conta WHERE codigo_fornecedor = :fornecedor",
        {Variant(Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR"))),
         m.FieldByName("CODIGO_AGENCIA_FORNECEDOR").Value(),
         m.FieldByName("DIGITO_AGENCIA_FORNECEDOR").Value(),
         m.FieldByName("CONTA_CORRENTE_FORNECEDOR").Value(),
         m.FieldByName("DIGITO_CONTA_FORNECEDOR").Value(),
         Variant(Numero(Titulo().FieldByName("CODIGO_FORNECEDOR")))});
  } catch (const std::exception& e) {
    ui::MessageBox(std::string("Erro ao atualizar os dados do fornecedor. (") + e.what() + ")", "",
                   ui::MsgIcon::None);
    return;
  }
  ui::MessageDlg("Dados atualizados!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

// Updates either the supplier's Pix key or the account, after a confirmation. The key is used when
// the bank is 341, 237, 41 or 637 and the form is "45" or "47". So Itaú with "45" saves the key,
// while Itaú with "01" or Santander with "45" saves the account.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick() {
  if (ui::MessageDlg("Confirma a atualização dos dados referente\na banco, agência e "
                     "conta-corrente no cadastro do fornecedor?",
                     ui::MsgDlgType::Information,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  data::DataSet& m = *MainTable;
  static const std::set<int> comChave = {341, 237, 41, 637};
  const std::string codigo = Texto(m.FieldByName("MODALIDADE_PAGAMENTO"));
  try {
    if (!comChave.count(static_cast<int>(Numero(m.FieldByName("CODIGO_BANCO_MODALIDADE")))) ||
        (codigo != "45" && codigo != "47")) {
      AtualizaContaFornecedor();
      return;
    }
    std::string chave = Texto(m.FieldByName("CHAVE_PIX"));
    if (const pagar::Rejeicao r = pagar::ChecaChavePix(Texto(m.FieldByName("TIPO_CHAVE")), chave)) {
      ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      // Thrown after the message so that the outer handler ends the action; it adds its own
      // warning and then aborts, and the UPDATE is not reached.
      throw Exception(*r);
    }
    // The checked text goes back into the row, so the row and the supplier end up with the same
    // key.
    if (Editando()) m.FieldByName("CHAVE_PIX").SetAsString(chave);
    // Has a handler of its own: a failed UPDATE is reported and the action ends normally, whereas
    // a refused key ends in Abort.
    try {
      conn_.ExecSQL(
          "UPDATE /*PRG #6018 */ kapro_mat.fornecedor SET tipo_chave = :tipo_chave, chave_pix = "
          ":chave_pix WHERE codigo_fornecedor = :fornecedor",
          {Variant(Texto(m.FieldByName("TIPO_CHAVE"))), Variant(chave),
           Variant(Numero(Titulo().FieldByName("CODIGO_FORNECEDOR")))});
    } catch (const std::exception& e) {
      ui::MessageBox(std::string("Erro ao atualizar os dados do fornecedor. (") + e.what() + ")",
                     "", ui::MsgIcon::None);
    }
  } catch (const EAbort&) {
    // An abort passes through untouched; this clause has to stand before the general one, which
    // would report it as a failed update.
    throw;
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Não foi possível atualizar os dados no cad. do fornecedor! (") +
                       e.what() + ")",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
}

// Form "45" has its key checked before the save starts. When utiliza_devolucao is 1 the key is
// checked whatever the form, and the row goes through GravaDireto instead of the usual path of the
// base class; the dialog then closes itself.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick() {
  data::DataSet& m = *MainTable;
  // The PIX key as the key's exit checks it.
  auto checaChave = [&m] {
    std::string chave = Texto(m.FieldByName("CHAVE_PIX"));
    if (const pagar::Rejeicao r = pagar::ChecaChavePix(Texto(m.FieldByName("TIPO_CHAVE")), chave)) {
      ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    // An empty key that passes the check is not written, which leaves the field as it was and does
    // not turn a null into an empty text.
    if (!chave.empty()) m.FieldByName("CHAVE_PIX").SetAsString(chave);
  };
  if (Texto(m.FieldByName("MODALIDADE_PAGAMENTO")) == "45") checaChave();
  if (detalhe_.Lista().utiliza_devolucao == 1) {
    checaChave();
    PreparaGravacao();
    try {
      detalhe_.GravaDireto(m);
    } catch (...) {
      // If the failure came after the row had been posted, the row is put back in edit so the user
      // can correct it and try again. The error is then passed on, and the dialog stays open
      // because Close is not reached.
      if (m.State() == data::DataSetState::Browse) m.Edit();
      throw;
    }
    Close();
    return;
  }
  TF_DetailGrid2::B_GravaClick();
}

// Puts the checks in front of the base class's save; an abort in them means that the base is not
// called. The direct path in B_GravaClick does not come through here and calls PreparaGravacao
// itself.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
  PreparaGravacao();
  TF_DetailGrid2::Grava();
}

// The common gate of both ways to save. Unknown codes are refused first, then a Banrisul Pix
// choice is checked, then the boleto grid is carried into the row, and the general rules come last
// so that they see the final values. A refusal leaves by Abort, with the row still being edited.
void TF_Titulo_Pagar_Detalhe_Modalidade::PreparaGravacao() {
  data::DataSet& m = *MainTable;
  // A code no table holds is refused before the rules that read it.
  m.CheckChangedCodes();
  if (Numero(m.FieldByName("CODIGO_BANCO_MODALIDADE")) == 41) {
    // The first argument asks whether the third item, PIX, is chosen in the clearing group. It is
    // read from the control and not from CODIGO_COMPENSACAO.
    const pagar::Rejeicao r = pagar::ChecaPixBanrisul(
        rgpBanrisulCamaraCompensacao->ItemIndex() == 2,
        Texto(m.FieldByName("MODALIDADE_PAGAMENTO")), Texto(m.FieldByName("TIPO_CHAVE")),
        Texto(m.FieldByName("CHAVE_PIX")));
    if (r) {
      ui::MessageBox(*r, pagar::kTituloOpcaoNaoDisponivel, ui::MsgIcon::Information);
      Abort();
    }
  }
  // The cell being edited may not have been carried over by a move between rows yet; without this
  // call the rules below would judge the old value.
  SetaValorCampoBoleto(true);
  ChecaAntesDeGravar();
}

// Collects what the rules need from the title, the configuration and the database, and lets
// ChecaModalidade decide. The rules themselves open no dialog here: they return a message, its
// severity and the field to go to, and this method shows it and aborts.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChecaAntesDeGravar() {
  data::DataSet& m = *MainTable;
  data::DataSet& t = Titulo();
  pagar::ContextoModalidade c;
  const Variant validar = LeConfiguracao(conn_, "validar_cnpj_cpf");
  // Just a stored 1 turns the document check on; a missing or empty setting leaves it off.
  c.ValidarCnpjCpf = !validar.IsNullOrEmpty() && validar.AsFloat() == 1;
  c.Editando = m.State() == data::DataSetState::Edit;
  // The earlier amount is passed on for an edit alone, so the rules can tell a changed amount from
  // a new one. For an insert, or when there was no amount, the context keeps its initial value.
  if (const Variant antigo = m.FieldByName("VALOR").OldValue();
      c.Editando && !antigo.IsNullOrEmpty())
    c.ValorAntigo = antigo.AsFloat();
  c.ValorLiquido = Numero(t.FieldByName("VALOR_LIQUIDO"));
  c.Valor = Numero(t.FieldByName("VALOR"));
  c.ValorAberto = Numero(t.FieldByName("VALOR_ABERTO"));
  c.ValorAtualizado = Numero(t.FieldByName("VALOR_ATUALIZADO"));
  // Read at the moment of saving, as other payment methods of the title may have been added since
  // the row was opened.
  c.Totais = pagar::LeTotaisModalidade(conn_, detalhe_.Chave());
  c.LeiautePagfor = leiaute_pagfor;
  const std::optional<pagar::RecusaModalidade> r = pagar::ChecaModalidade(m, c);
  if (!r) return;
  ui::MessageDlg(r->Mensagem, r->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  QWidget* foco = nullptr;
  if (r->Foco == "VALOR") foco = DBEditValor;
  if (r->Foco == "MODALIDADE_PAGAMENTO" && PaginaDoBanco()) foco = PaginaDoBanco()->FormaLancamento;
  // Focus moves just to a control the user can reach. A field name not handled here, or a page
  // that is missing, leaves the focus where it is; the save is aborted either way.
  if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
  Abort();
}

namespace {

// A modality of a title as the detail form opens it (ID_TITULO_PAGAR_MODALIDADE 0: a new one).
const RegistraForm kModalidade(
    "TF_Titulo_Pagar_Detalhe_Modalidade", {"SEQUENCIAL_TITULO_PAGAR", "ID_TITULO_PAGAR_MODALIDADE"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // Opens the form from its two arguments without the user going through the list. The list
      // form is created here as a local, because the detail form and this one hang from it;
      // whatever is reached through it lasts until this function returns.
      const double titulo = ArgumentoNumero(argumentos, "SEQUENCIAL_TITULO_PAGAR");
      const double modalidade = ArgumentoNumero(argumentos, "ID_TITULO_PAGAR_MODALIDADE");
      TF_Titulo_Pagar lista(conn);
      // The filter is reset and then narrowed to the one key, so no other default condition is
      // added by this code. An empty result means the title is unknown or outside what the user
      // may see, and the message covers both.
      lista.Filtro = pagar::Filtro();
      lista.Filtro.Chave = titulo;
      lista.AbreTitulos();
      if (lista.Q_TituloPagar.IsEmpty())
        throw Exception("o título a pagar " + FormatFloat("0", titulo) +
                        " não está entre os títulos que o usuário pode ver");
      TF_Titulo_Pagar_Detalhe& detalhe = *lista.F_Titulo_Pagar_Detalhe;
      data::Query& q = detalhe.Q_Titulo_Modalidade;
      // Closed first because the parameter has to be set before the query runs. The query got its
      // SQL in the constructor of this form, so the form must already exist here.
      q.Close();
      q.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(titulo);
      q.Open();
      if (modalidade == 0) {
        detalhe.F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(q);
        return;
      }
      // Locate also moves the query to the row, and AlteraRegistro then works on that row; without
      // it the first payment method of the title would be opened. An ID belonging to another title
      // is not found, since the query holds this title's rows alone.
      if (!q.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(modalidade)}))
        throw Exception("não há modalidade de pagamento " + FormatFloat("0", modalidade) +
                        " no título " + FormatFloat("0", titulo));
      detalhe.F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(q);
    });

}  // namespace

}  // namespace kapro
