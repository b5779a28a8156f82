// The MDF-e billing makes for a load list: one per state of unloading (the authority takes one
// state of end a manifest), each filled from the data the manifest's text reads: the issuer as
// the company stands, the states of start and end, the totals of its state's invoices, the town
// of loading (the company's), each of those invoices' NF-e in its recipient's town of unloading,
// the load list's vehicle (its plate and state, and the fleet's register of it and of its
// trailers), its driver and the key.
#include <string>
#include <vector>

#include "core/percurso_uf.h"
#include "database/routines/routines.h"
#include "platform/db/batch.h"

namespace kapro::database::routines {

const char* const kCidadeEntidade =
    "NVL((SELECT MIN(CI.ID_CIDADE) FROM KAPRO_FIN.CIDADE CI WHERE UPPER(CI.DESCRICAO) = "
    "UPPER(D.CIDADE) AND CI.UF = UPPER(D.UF) AND CI.CODIGO_MUNICIPIO_IBGE IS NOT NULL), (SELECT "
    "MIN(CE.CODIGO_CIDADE) FROM KAPRO_FIN.CEP CE WHERE CE.CEP = KAPRO.SO_NUMERO(D.CEP)))";

namespace {

// The town of unloading of an invoice: its NF-e recipient's.
const char* const kCidadeDestinatario = kCidadeEntidade;
// The invoice's NF-e recipient, else (an invoice whose NF-e row is gone) its customer's entity.
const char* const kDestinatario =
    " FROM KAPRO_MAT.NOTA_SAIDA NS LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = "
    "NS.ID_NOTA_FISCAL LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = "
    "NVL(NF.ID_ENTIDADE_DEST, (SELECT C.ID_ENTIDADE FROM KAPRO_FIN.CLIENTE C WHERE "
    "C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE))";
// An invoice's state of unloading (its town's), '-' when its town is unknown; a manifest's
// invoices are the load list's of its state of end.
const std::string kUfDescarga = std::string(
                                    "NVL((SELECT CI.UF FROM KAPRO_FIN.CIDADE CI WHERE "
                                    "CI.ID_CIDADE = ") +
                                kCidadeDestinatario + "), '-')";
const std::string kDoEstado = " WHERE NS.SEQUENCIAL_ROMANEIO = :R AND " + kUfDescarga + " = :U";

// The trailer `n` (2, 3) of the load list's plate `placa` from the fleet's register: the SET of
// its columns.
std::string Reboque(int n, const std::string& placa) {
  const std::string v = "VEICULO" + std::to_string(n) + "_";
  return "(" + v + "CODIGO, " + v + "PLACA, " + v + "RENAVAM, " + v + "TARA, " + v +
         "CAPACIDADE_KG, " + v + "TIPO_CARROCERIA, " + v +
         "UF) = (SELECT MIN(EQ.CODIGO_EQUIPAMENTO), MIN(EQ.PLACA), MIN(EQ.RENAVAM), "
         "MIN(EQ.TARA_KG), MIN(EQ.CAPACIDADE_CARGA), MIN(EQ.TIPO_CARROCERIA), MIN(EQ.UF_PLACA) "
         "FROM KAPRO_VEN.ROMANEIO R JOIN KAPRO_FRO.EQUIPAMENTO EQ ON REPLACE(EQ.PLACA, ' ', '') = "
         "REPLACE(" +
         placa + ", ' ', '') WHERE R.SEQUENCIAL_ROMANEIO = :R)";
}

// The cargo as the invoices of the manifest's state make it: their count, value and gross
// weight, both as the manifest's own columns and as the totals its text sends (the SET of those
// columns, the load list :R and the state :U).
const std::string kTotaisMdfe =
    "(TOTAL_QUANTIDADE_NFE, TOTAL_VALOR_MERCADORIA_TRANSP, TOTAL_PESO_BRUTO_CARGA, "
    "QUANTIDADE_NFE, VALOR_TOTAL_MERCADORIA, PESO_BRUTO) = (SELECT COUNT(*), SUM(NS.VALOR_TOTAL), "
    "SUM(NVL(NS.PESO_BRUTO, 0)), COUNT(*), SUM(NS.VALOR_TOTAL), SUM(NS.PESO_BRUTO)" +
    std::string(kDestinatario) + kDoEstado + ")";

void TotaisMdfe(db::Connection& conn, const Variant& romaneio, const Variant& mdfe,
                const Variant& uf) {
  db::ExecBatched(conn, "UPDATE KAPRO_FIS.MDFE SET " + kTotaisMdfe + " WHERE ID_MDFE = :M",
                  {romaneio, uf, mdfe});
}

// The state of end of manifest `mdfe` as its invoices are chosen by ('-' unknown).
Variant UfFim(db::Connection& conn, const Variant& mdfe) {
  return conn.SelectValue("SELECT NVL(UF_FIM, '-') FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :M", {mdfe});
}

}  // namespace

namespace {

// `inicio`: the company's state, where the route starts.
void CompletaMdfe(db::Connection& conn, const Variant& romaneio, const Variant& mdfe,
                  const Variant& empresa, const Variant& uf, const Variant& inicio,
                  const std::vector<Variant>& ids) {
  // The issuer, the totals, the tractor (the load list's plate and state, the rest from the
  // fleet's register: the vehicle the load list names, else the one of its plate), the trailers
  // and the key, in one statement. The key is made of the row as inserted, whose issuer is still
  // the company's.
  db::ExecBatched(
      conn,
      "UPDATE KAPRO_FIS.MDFE SET (EMITENTE_CNPJ, EMITENTE_IE, EMITENTE_RAZAO_SOCIAL, "
      "EMITENTE_NOME_FANTASIA, EMITENTE_LOGRADOURO, EMITENTE_NUMERO, EMITENTE_BAIRRO, "
      "EMITENTE_MUNICIPIO_CODIGO, EMITENTE_MUNICIPIO_DESCRICAO, EMITENTE_CEP, EMITENTE_UF, "
      "EMITENTE_UF_CODIGO_IBGE, EMITENTE_FONE, EMITENTE_EMAIL, UF_INICIO) = (SELECT E.CGC, "
      "E.INSCRICAO_ESTADUAL, E.RAZAO_SOCIAL, E.NOME_FANTASIA, E.ENDERECO, NVL(E.NUMERO, 'S/N'), "
      "E.BAIRRO, CI.CODIGO_MUNICIPIO_IBGE, CI.DESCRICAO, E.CEP, E.UF, KAPRO.CODIGO_UF_IBGE(E.UF), "
      "E.FONE, E.EMAIL_FINANCEIRO, E.UF FROM KAPRO_FIS.EMPRESA E LEFT JOIN KAPRO_FIN.CEP CE ON "
      "CE.CEP = E.CEP LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE WHERE "
      "E.CODIGO_EMPRESA = :E), (VEICULO1_CODIGO, VEICULO1_PLACA, VEICULO1_UF, "
      "VEICULO1_RENAVAM, VEICULO1_TARA, VEICULO1_CAPACIDADE_KG, VEICULO1_TIPO_RODADO, "
      "VEICULO1_TIPO_CARROCERIA, RNTRC) = (SELECT EQ.CODIGO_EQUIPAMENTO, NVL(R.PLACA_VEICULO, "
      "EQ.PLACA), NVL(R.UF_PLACA, EQ.UF_PLACA), EQ.RENAVAM, EQ.TARA_KG, EQ.CAPACIDADE_CARGA, "
      "EQ.TIPO_RODADO, EQ.TIPO_CARROCERIA, EQ.RNTRC FROM KAPRO_VEN.ROMANEIO R LEFT JOIN "
      "KAPRO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = NVL(R.CODIGO_VEICULO, (SELECT "
      "MIN(P.CODIGO_EQUIPAMENTO) FROM KAPRO_FRO.EQUIPAMENTO P WHERE REPLACE(P.PLACA, ' ', '') = "
      "REPLACE(R.PLACA_VEICULO, ' ', ''))) WHERE R.SEQUENCIAL_ROMANEIO = :R), " +
          Reboque(2, "R.PLACA_CARRETA") + ", " + Reboque(3, "R.PLACA_CARRETA2") + ", " +
          kTotaisMdfe + ", CHAVE_ACESSO = KAPRO_MAT.CHAVE_ACESSO_MDFE(ID_MDFE) WHERE ID_MDFE = :M",
      {empresa, romaneio, uf, mdfe});
  // The driver: the employee the load list names (the CPF his entity's, else his own), else the
  // name typed on the load list.
  db::ExecBatched(
      conn,
      "INSERT INTO KAPRO_FIS.MDFE_MOTORISTA (ID_MDFE_MOTORISTA, ID_MDFE, ID_ENTIDADE, NOME, CPF) "
      "SELECT KAPRO_FIS.SQ_MDFE_MOTORISTA.NEXTVAL, :M, F.ID_ENTIDADE, NVL(F.NOME, "
      "R.NOME_MOTORISTA), KAPRO.SO_NUMERO(NVL(EN.CPF_CNPJ, F.CPF)) FROM KAPRO_VEN.ROMANEIO R "
      "LEFT JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA LEFT JOIN "
      "KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE WHERE R.SEQUENCIAL_ROMANEIO = :R "
      "AND NVL(F.NOME, R.NOME_MOTORISTA) IS NOT NULL",
      {mdfe, romaneio});
  db::ExecBatched(
      conn,
      "INSERT INTO KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO (ID_MDFE_LOCAL_CARREGAMENTO, ID_MDFE, "
      "CODIGO_MUNICIPIO_IBGE, DESCRICAO_MUNICIPIO) SELECT (SELECT NVL(MAX(L.ID_MDFE_LOCAL_"
      "CARREGAMENTO), 0) + 1 FROM KAPRO_FIS.MDFE_LOCAL_CARREGAMENTO L), M.ID_MDFE, "
      "M.EMITENTE_MUNICIPIO_CODIGO, M.EMITENTE_MUNICIPIO_DESCRICAO FROM KAPRO_FIS.MDFE M WHERE "
      "M.ID_MDFE = :M AND M.EMITENTE_MUNICIPIO_CODIGO IS NOT NULL",
      {mdfe});
  // One document row per invoice of its state, numbered after the largest in use in the
  // invoices' order, in one statement.
  if (!ids.empty()) {
    std::vector<Variant> valores{mdfe};
    valores.insert(valores.end(), ids.begin(), ids.end());
    db::ExecBatched(
        conn,
        std::string("INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, "
                    "MODELO_TIPO, MUNICIPIO_DESCARREGAMENTO_ID, ID_NOTA_FISCAL, CHAVE_ACESSO, "
                    "NUMERO, SERIE, DATA_EMISSAO, VALOR) SELECT (SELECT "
                    "NVL(MAX(X.ID_MDFE_DOCUMENTO), 0) FROM KAPRO_FIS.MDFE_DOCUMENTO X) + "
                    "ROW_NUMBER() OVER (ORDER BY NS.SEQUENCIAL_NOTA_SAIDA), :M, 3, ") +
            kCidadeDestinatario +
            ", NS.ID_NOTA_FISCAL, NS.CHAVE_ACESSO_NFE, NS.NOTA_SAIDA, NS.SERIE, NS.DATA_EMISSAO, "
            "NS.VALOR_TOTAL" +
            kDestinatario + " WHERE NS.SEQUENCIAL_NOTA_SAIDA IN " +
            ListaParametros("N", ids.size()),
        valores);
  }
  // The states the route crosses from the company's state (the state of start) to the state of
  // end, when the two do not border each other.
  for (const std::string& estado :
       EstadosDoPercurso(inicio.IsNullOrEmpty() ? std::string() : inicio.AsString(),
                         uf.IsNullOrEmpty() ? std::string() : uf.AsString()))
    db::ExecBatched(conn,
                    "INSERT INTO KAPRO_FIS.MDFE_UF_PERCURSO (ID_MDFE_UF_PERCURSO, ID_MDFE, UF) "
                    "SELECT NVL(MAX(X.ID_MDFE_UF_PERCURSO), 0) + 1, :M, :U FROM "
                    "KAPRO_FIS.MDFE_UF_PERCURSO X",
                    {mdfe, Variant(estado)});
}

}  // namespace

MdfesRomaneio::MdfesRomaneio(db::Connection& conn, db::Lote& lote, const Variant& romaneio)
    : conn_(conn), romaneio_(romaneio) {
  // Each state draws its manifest's key as it is read, with its company's state.
  estados_ = conn.Prepare(
      "SELECT X.*, KAPRO_FIS.SQ_MDFE.NEXTVAL, (SELECT UPPER(TRIM(E.UF)) FROM KAPRO_FIS.EMPRESA E "
      "WHERE E.CODIGO_EMPRESA = X.EMPRESA) FROM (SELECT " +
      kUfDescarga + " UF, MAX(NS.CODIGO_EMPRESA) EMPRESA" + std::string(kDestinatario) +
      " WHERE NS.SEQUENCIAL_ROMANEIO = :R AND NOT EXISTS (SELECT 1 FROM KAPRO_FIS.MDFE M WHERE "
      "M.SEQUENCIAL_ROMANEIO = :R AND NVL(M.SITUACAO_MDFE, 'D') <> 'C') GROUP BY 1) X ORDER BY 1");
  estados_->SetParam("R", romaneio);
  lote.Adiciona(*estados_);
  notas_ =
      conn.Prepare("SELECT NS.SEQUENCIAL_NOTA_SAIDA, " + kUfDescarga + std::string(kDestinatario) +
                   " WHERE NS.SEQUENCIAL_ROMANEIO = :R ORDER BY NS.SEQUENCIAL_NOTA_SAIDA");
  notas_->SetParam("R", romaneio);
  lote.Adiciona(*notas_);
}

bool MdfesRomaneio::Gera() {
  std::vector<std::pair<Variant, Variant>> estados;
  std::vector<Variant> chaves, inicios;
  while (estados_->Next()) {
    estados.emplace_back(estados_->Value(0), estados_->Value(1));
    chaves.push_back(estados_->Value(2));
    inicios.push_back(estados_->Value(3));
  }
  estados_->Close();
  NumerosEmOrdem(chaves);
  std::vector<std::pair<Variant, std::string>> notas;
  while (notas_->Next()) notas.emplace_back(notas_->Value(0), notas_->AsString(1));
  notas_->Close();
  // Each numbered after the company's largest MDF-e number, in the states' order, in the
  // caller's transaction.
  for (size_t k = 0; k < estados.size(); ++k) {
    const auto& [uf, empresa] = estados[k];
    const Variant& mdfe = chaves[k];
    db::ExecBatched(conn_,
                    "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                    "NUMERO_MDFE, SERIE, SITUACAO_MDFE, FORMA_EMISSAO, DATA_EMISSAO, UF_FIM) "
                    "SELECT :M, :E, :R, NVL(MAX(M.NUMERO_MDFE), 0) + 1, '1', 'D', 1, SYSDATE, "
                    "CASE WHEN :U = '-' THEN NULL ELSE :U END FROM KAPRO_FIS.MDFE M WHERE "
                    "M.CODIGO_EMPRESA = :E",
                    {mdfe, empresa, romaneio_, uf});
    std::vector<Variant> doEstado;
    for (const auto& [nota, ufNota] : notas)
      if (ufNota == uf.AsString()) doEstado.push_back(nota);
    CompletaMdfe(conn_, romaneio_, mdfe, empresa, uf, inicios[k], doEstado);
  }
  return !estados.empty();
}

void DesfazMdfeRomaneio(db::Connection& conn, const Variant& romaneio) {
  std::vector<Variant> manifestos;
  auto q = conn.Prepare(
      "SELECT ID_MDFE, NVL(SITUACAO_MDFE, 'D'), NUMERO_MDFE FROM KAPRO_FIS.MDFE "
      "WHERE SEQUENCIAL_ROMANEIO = :R AND NVL(SITUACAO_MDFE, 'D') <> 'C'");
  q->SetParam("R", romaneio);
  q->Execute();
  while (q->Next()) {
    if (q->Value(1).AsString() != "D")
      db::RaiseApplicationError(
          -20001, "O MDFe " +
                      (q->Value(2).IsNullOrEmpty() ? std::string() : q->Value(2).AsString()) +
                      " do Romaneio já foi enviado. Faturamento não "
                      "desfeito.");
    manifestos.push_back(q->Value(0));
  }
  q->Close();
  for (const Variant& mdfe : manifestos) {
    const Variant uf = UfFim(conn, mdfe);
    const Variant notas = conn.SelectValue(
        "SELECT COUNT(*)" + std::string(kDestinatario) + kDoEstado, {romaneio, uf});
    if (!notas.IsNullOrEmpty() && notas.AsFloat() > 0) {
      // Invoices of its state stay on the load list: the manifest keeps only their documents
      // and totals (an undone invoice's NF-e row is gone; a document typed for another NF-e
      // stays).
      conn.ExecSQL(
          "DELETE FROM KAPRO_FIS.MDFE_DOCUMENTO WHERE ID_MDFE = :M AND ID_NOTA_FISCAL IS NOT "
          "NULL AND NOT EXISTS (SELECT 1 FROM KAPRO_NFE.NOTA_FISCAL NF WHERE NF.ID_NOTA_FISCAL = "
          "KAPRO_FIS.MDFE_DOCUMENTO.ID_NOTA_FISCAL)",
          {mdfe});
      TotaisMdfe(conn, romaneio, mdfe, uf);
      continue;
    }
    // No invoice of its state left: the unsent manifest goes with everything typed into it.
    conn.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_COMPONENTES_PAG_FRETE WHERE ID_MDFE_PAGAMENTO_FRETE IN "
        "(SELECT ID_MDFE_PAGAMENTO_FRETE FROM KAPRO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :M)",
        {mdfe});
    conn.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_PAGAMENTO_PRAZO WHERE ID_MDFE_PAGAMENTO_FRETE IN "
        "(SELECT ID_MDFE_PAGAMENTO_FRETE FROM KAPRO_FIS.MDFE_PAGAMENTO_FRETE WHERE ID_MDFE = :M)",
        {mdfe});
    conn.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_SEGURO_AVERBACAO WHERE ID_MDFE_SEGURO IN "
        "(SELECT ID_MDFE_SEGURO FROM KAPRO_FIS.MDFE_SEGURO WHERE ID_MDFE = :M)",
        {mdfe});
    for (const char* tabela : {"MDFE_CIOT", "MDFE_CONTRATANTE", "MDFE_DOCUMENTO", "MDFE_LACRE",
                               "MDFE_LOCAL_CARREGAMENTO", "MDFE_MOTORISTA", "MDFE_PAGAMENTO_FRETE",
                               "MDFE_SEGURO", "MDFE_UF_PERCURSO", "MDFE_VALE_PEDAGIO", "MDFE"})
      conn.ExecSQL(std::string("DELETE FROM KAPRO_FIS.") + tabela + " WHERE ID_MDFE = :M", {mdfe});
  }
}

}  // namespace kapro::database::routines
