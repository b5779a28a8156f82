#include "inbound/distribuicao_financeira_nota.h"

#include <cmath>
#include <string>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/titulos_pagar.h"

namespace kapro::entrada {

namespace {

double Dia(const Variant& v) {
  return std::floor(v.AsDateTime().Value);
}

bool Existe(db::Connection& conn, const std::string& sql, const std::vector<Variant>& p) {
  const Variant v = conn.SelectValue(sql, p);
  return !v.IsNullOrEmpty() && v.AsFloat() > 0;
}

[[noreturn]] void Recusa(const std::string& mensagem, TipoRecusa tipo = TipoRecusa::Erro) {
  throw ERecusaNota(mensagem, tipo);
}

// The cost object :O assigned to the connected user's employee record.
const char* const kObjetoDoUsuario =
    "SELECT COUNT(*) FROM KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN KAPRO_RH.FUNCIONARIO F ON "
    "F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO JOIN KAPRO_GER.OBJETO_CUSTO O ON "
    "O.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO WHERE F.USERNAME = USER AND "
    "OCF.CODIGO_OBJETO_CUSTO = :O";

}  // namespace

bool DistribuicaoVigente(db::Connection& conn, const Variant& dataEntrada) {
  const Variant desde = LeConfiguracao(conn, "DATA_SISTEMA_CUSTO_NE");
  return !desde.IsNullOrEmpty() && !dataEntrada.IsNullOrEmpty() && Dia(desde) <= Dia(dataEntrada);
}

EstadoDistribuicao EstadoDistribuicaoNota(db::Connection& conn, data::DataSet& nota) {
  if (nota.State() == data::DataSetState::Insert) {
    const bool desde = !LeConfiguracao(conn, "DATA_SISTEMA_CUSTO_NE").IsNullOrEmpty();
    return {desde, desde};
  }
  if (!DistribuicaoVigente(conn, nota.FieldByName("DATA_ENTRADA").Value())) return {};
  const double sequencial = nota.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  return {true, fiscal::Centavos(TotalCusto(conn, sequencial).ADistribuir) != 0};
}

void VerificaLinhaDistribuicao(db::Connection& conn, data::DataSet& nota, data::DataSet& linha) {
  const Variant empresa = nota.FieldByName("CODIGO_EMPRESA").Value();
  const Variant empenho = linha.FieldByName("CODIGO_EMPENHO").Value();
  data::Field& objeto = linha.FieldByName("CODIGO_OBJETO_CUSTO");
  const Variant plano = LeConfiguracao(conn, "PLANO_CONTAS_UNIFICADO");
  const bool unificado = !plano.IsNullOrEmpty() && plano.AsFloat() == 1;
  const pagar::ContaEmpenho conta = unificado && !empenho.IsNullOrEmpty()
                                        ? pagar::ContaContabilEmpenho(conn, empenho, empresa)
                                        : pagar::ContaEmpenho();
  if (!empenho.IsNullOrEmpty() && !objeto.IsNull()) {
    if (!unificado &&
        !Existe(conn,
                std::string(kObjetoDoUsuario) +
                    " AND EXISTS (SELECT 1 FROM KAPRO_GER.EMPENHO_CONTA EC WHERE "
                    "EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = :E "
                    "AND EC.CODIGO_EMPRESA = :C)",
                {objeto.Value(), empenho, empresa}))
      Recusa("Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!",
             TipoRecusa::Advertencia);
    if (unificado && conta.Objetos > 1 &&
        !(Existe(conn, std::string(kObjetoDoUsuario) + " AND O.ATIVO = 1", {objeto.Value()}) &&
          pagar::ObjetoDaConta(conn, conta.Codigo, objeto.Value())))
      Recusa("Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!",
             TipoRecusa::Advertencia);
  }
  if (!empenho.IsNullOrEmpty() &&
      !Existe(conn,
              "SELECT COUNT(*) FROM KAPRO_GER.EMPENHO E JOIN KAPRO_GER.GRUPO_EMPENHO G ON "
              "G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO WHERE E.CODIGO_EMPENHO = :E AND "
              "G.TIPO IN ('D', 'I')",
              {empenho}))
    Recusa(
        "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
        "Operacionais' !");
  if (!unificado) return;
  // A new line, or one pointed at another account, takes the account's only cost object, or
  // none where the account takes no cost centre.
  const Variant antes = linha.FieldByName("CODIGO_EMPENHO").OldValue();
  const bool nova = linha.State() == data::DataSetState::Insert ||
                    antes.IsNullOrEmpty() != empenho.IsNullOrEmpty() ||
                    (!empenho.IsNullOrEmpty() && antes.AsFloat() != empenho.AsFloat());
  ObjetoPelaConta(conta, linha, nova);
  if (conta.Objetos >= 1 && !pagar::ObjetoDaConta(conn, conta.Codigo, objeto.Value()))
    Recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
  if (conta.CentroCusto == 0 && !objeto.IsNull())
    Recusa("Objeto de Custo não Permitido! A Conta Contábil " +
           FormatFloat("0", empenho.IsNullOrEmpty() ? 0.0 : empenho.AsFloat()) +
           " não requer Objeto de Custo! Verifique o Cadastro de Plano de Contas !");
  if (!empenho.IsNullOrEmpty() && !pagar::ContaVisivelFinanceiro(conn, empenho, empresa))
    Recusa(
        "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
        "É necessário configurá-la no cadastro de Plano de Contas! ");
}

bool ObjetoPelaConta(const pagar::ContaEmpenho& conta, data::DataSet& linha, bool nova) {
  const bool unico = conta.CentroCusto == 1 && conta.Objetos == 1;
  data::Field& objeto = linha.FieldByName("CODIGO_OBJETO_CUSTO");
  data::Field& descricao = linha.FieldByName("DESCRICAO_OBJETO_CUSTO");
  if (nova && unico) {
    objeto.SetValue(conta.ObjetoUnico);
    descricao.SetValue(conta.DescricaoObjeto);
  } else if (nova && conta.CentroCusto == 0) {
    objeto.Clear();
    descricao.Clear();
  }
  return !unico && conta.CentroCusto != 0;
}

std::string CondicaoEmpenhoLinha(bool unificado) {
  if (unificado) return pagar::CondicaoContaVisivelFinanceiro(":EMPRESA");
  return "E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I') AND EXISTS "
         "(SELECT 1 FROM KAPRO_GER.EMPENHO_CONTA EC JOIN KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF "
         "ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO JOIN KAPRO_RH.FUNCIONARIO F ON "
         "F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO WHERE EC.CODIGO_EMPENHO = "
         "E.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA AND F.USERNAME = USER)";
}

std::string CondicaoObjetoLinha(bool unificado, const Variant& conta) {
  std::string c =
      "EXISTS (SELECT 1 FROM KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF JOIN KAPRO_RH.FUNCIONARIO F "
      "ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO WHERE OCF.CODIGO_OBJETO_CUSTO = "
      "O.CODIGO_OBJETO_CUSTO AND F.USERNAME = USER)";
  if (!unificado)
    c += " AND EXISTS (SELECT 1 FROM KAPRO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = "
         "O.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = "
         ":EMPRESA)";
  else if (!conta.IsNullOrEmpty())
    c += " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE "
         "CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND CO.CODIGO_CONTA_CONTABIL = " +
         FormatFloat("0", conta.AsFloat()) + ")";
  return c;
}

void SaidaEmpenhoCabecalho(db::Connection& conn, data::DataSet& nota, bool unificado) {
  const Variant codigo = nota.FieldByName("CODIGO_EMPENHO").Value();
  nota.FieldByName("DESCRICAO_EMPENHO")
      .SetValue(
          BuscaValorCampo(conn, "KAPRO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", codigo));
  if (codigo.IsNullOrEmpty()) return;
  auto st = conn.Prepare(
      "SELECT ATIVO, TIPO_EMPENHO_FINANCEIRO FROM KAPRO_GER.EMPENHO WHERE CODIGO_EMPENHO = :E");
  st->SetParam("E", codigo);
  st->Execute();
  const bool existe = st->Next();
  const bool inativo = existe && !st->IsNull(0) && st->AsInteger(0) == 0;
  const bool naoFinanceiro = existe && !st->IsNull(1) && st->AsInteger(1) == 0;
  st->Close();
  if (inativo)
    Recusa(unificado ? "Conta Contábil Desativada!!" : "Empenho Desativado!!",
           TipoRecusa::Advertencia);
  if (naoFinanceiro)
    Recusa(unificado ? "Conta Contábil não ativada para Financeiro!!"
                     : "Empenho não ativado para Financeiro!!",
           TipoRecusa::Advertencia);
}

void SaidaObjetoCabecalho(db::Connection& conn, data::DataSet& nota) {
  const Variant codigo = nota.FieldByName("CODIGO_OBJETO_CUSTO").Value();
  nota.FieldByName("DESCRICAO_OBJETO_CUSTO")
      .SetValue(BuscaValorCampo(conn, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO",
                                "", codigo));
  if (codigo.IsNullOrEmpty()) return;
  const Variant ativo = BuscaValorCampo(conn, "KAPRO_GER.OBJETO_CUSTO", "NVL(ATIVO, 0)",
                                        "CODIGO_OBJETO_CUSTO", "", codigo);
  if (ativo.IsNullOrEmpty() || ativo.AsFloat() == 0)
    Recusa("Objeto de Custo não esta Ativo!!", TipoRecusa::Advertencia);
}

std::string SqlEmpenhosCabecalho(bool unificado) {
  return std::string(
             "SELECT /*PRG #1754*/ E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" FROM "
             "KAPRO_GER.EMPENHO E WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1") +
         (unificado ? " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = "
                      "E.CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN "
                      "(SELECT FI.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL FI WHERE "
                      "FI.CODIGO_EMPRESA_FILIAL = :EMPRESA)) AND "
                      "KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0)"
                    : "") +
         " ORDER BY E.DESCRICAO";
}

std::string SqlObjetosCabecalho(const Variant& conta) {
  return "SELECT /*PRG #1754*/ O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM "
         "KAPRO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1" +
         (conta.IsNullOrEmpty()
              ? std::string()
              : " AND EXISTS (SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE "
                "CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND CO.CODIGO_CONTA_CONTABIL = " +
                    FormatFloat("0", conta.AsFloat()) + ")") +
         " ORDER BY O.DESCRICAO";
}

}  // namespace kapro::entrada
