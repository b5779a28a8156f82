/*
 * Prints freight letters and records the emissions that carry no "Sem Valor" mark.
 * ImpressaoCartaFrete splits the selected CT-e between list key 6 (no emission yet) and key 5
 * (printed before), opens a query on each and passes the key to CartaFrete, whose single band
 * holds the three copies of a letter and is refilled before each one prints. Reprints go through
 * reimprimirCartasFrete, which may ask the user by way of TF_ReimpressaoCartaFrete. The shared SQL
 * also demands the CT-e under key 1, so that selection must be in place first.
 */
#include "edoc/carta_frete.h"

#include "core/format.h"
#include "edoc/bandas_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro::edoc {

namespace {

using bandas::Campo;
using bandas::kMoeda;
using bandas::kNegrito;
using bandas::kNormal;
using bandas::kTitulo;
using bandas::Rotulo;
using print::Align;
using print::Band;
using print::ReportFont;
using print::ReportItem;

// The letters of the selection (key 1) under :CHAVE. SALDO_RECEBER leaves the other discounts
// out: the carrier settles them apart.
constexpr const char* kSqlCartaFrete = R"SQL(
SELECT CF.SEQUENCIAL_CARTA_FRETE, CF.ID_CTE,
  TO_NUMBER(TO_CHAR(CF.SERIE) || TO_CHAR(CF.NUMERO)) NUMERO_CARTA_FRETE, CF.REGISTRO_CIOT,
  C.NUMERO_DOCUMENTO, C.SERIE, C.DATA_EMISSAO, C.EMITENTE_ID_ENTIDADE, C.PRODUTO_PREDOMINANTE,
  NVL(C.VALOR_TOTAL_CARGA, 0) VALOR_TOTAL_CARGA,
  NVL(C.VALOR_PRESTACAO_SERVICO_TOTAL, 0) VALOR_PRESTACAO_SERVICO_TOTAL,
  (SELECT SUM(Q.QUANTIDADE) FROM KAPRO_FIS.CTE_CARGA Q WHERE Q.ID_CTE = C.ID_CTE) QUANTIDADE_CARGA,
  NVL(S.TOTAL_SUBCONTRATACAO, 0) TOTAL_SUBCONTRATACAO, NVL(S.VALOR_SEGURO, 0) VALOR_SEGURO,
  NVL(S.VALOR_PEDAGIO, 0) VALOR_PEDAGIO, NVL(S.VALOR_INSS, 0) VALOR_INSS,
  NVL(S.VALOR_SEST_SENAT, 0) VALOR_SEST_SENAT, NVL(S.VALOR_IRRF, 0) VALOR_IRRF,
  NVL(S.VALOR_ADIANTAMENTO, 0) VALOR_ADIANTAMENTO, NVL(CF.OUTROS_DESCONTOS, 0) OUTROS_DESCONTOS,
  NVL(S.TOTAL_SUBCONTRATACAO, 0) - NVL(S.VALOR_INSS, 0) - NVL(S.VALOR_SEST_SENAT, 0)
    - NVL(S.VALOR_ADIANTAMENTO, 0) - NVL(S.VALOR_PEDAGIO, 0) - NVL(S.VALOR_IRRF, 0)
    - NVL(S.VALOR_SEGURO, 0) SALDO_RECEBER,
  CF.VALOR_ACORDADO, CF.QUANTIDADE_ENTREGUE, CF.PERCENTUAL_TOLERANCIA, CF.TIPO_TOLERANCIA,
  EMP.RAZAO_SOCIAL EMITENTE, EMP.CGC EMITENTE_CNPJ, EMP.INSCRICAO_ESTADUAL EMITENTE_IE,
  EMP.ENDERECO EMITENTE_ENDERECO, EMP.CIDADE || ' - ' || EMP.UF EMITENTE_CIDADE,
  EMP.CEP EMITENTE_CEP, SUB.NOME SUBCONTRATADO, SUB.CPF_CNPJ SUBCONTRATADO_CPF_CNPJ,
  SUB.RG_INSCRICAO SUBCONTRATADO_RG, SUB.FONE SUBCONTRATADO_FONE,
  SUB.ENDERECO || ', ' || SUB.NUMERO SUBCONTRATADO_ENDERECO,
  SUB.CIDADE || ' - ' || SUB.UF SUBCONTRATADO_CIDADE, MOT.NOME MOTORISTA, MOT.CPF MOTORISTA_CPF,
  MOT.RG MOTORISTA_RG, MOT.CNH MOTORISTA_CNH, MOT.VALIDADE_CNH MOTORISTA_VALIDADE_CNH,
  MOT.PIS MOTORISTA_PIS, MOT.FONE MOTORISTA_FONE, MOT.CIDADE MOTORISTA_CIDADE, MOT.UF MOTORISTA_UF,
  REM.NOME REMETENTE, DES.NOME DESTINATARIO, TOM.NOME TOMADOR,
  (SELECT MIN(F.NOME) FROM KAPRO_RH.FUNCIONARIO F WHERE F.USERNAME = TRIM(USER)) OPERADOR
FROM KAPRO_FIS.CTE_CARTA_FRETE CF
JOIN KAPRO_FIS.CTE C ON C.ID_CTE = CF.ID_CTE
JOIN KAPRO_FIS.CTE_SUBCONTRATACAO S ON S.ID_CTE = C.ID_CTE
JOIN KAPRO_VEN.ENTIDADE SUB ON SUB.ID_ENTIDADE = S.ID_ENTIDADE_SUBCONTRATADO
LEFT JOIN KAPRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
LEFT JOIN KAPRO_FIS.CTE_MOTORISTA MOT ON MOT.ID_CTE_MOTORISTA =
  (SELECT MIN(M.ID_CTE_MOTORISTA) FROM KAPRO_FIS.CTE_MOTORISTA M WHERE M.ID_CTE = C.ID_CTE)
LEFT JOIN KAPRO_VEN.ENTIDADE REM ON REM.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE
LEFT JOIN KAPRO_VEN.ENTIDADE DES ON DES.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE
LEFT JOIN KAPRO_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = CASE NVL(C.TOMADOR_PAPEL, 0)
  WHEN 0 THEN C.REMETENTE_ID_ENTIDADE WHEN 1 THEN C.EXPEDIDOR_ID_ENTIDADE
  WHEN 2 THEN C.RECEBEDOR_ID_ENTIDADE WHEN 3 THEN C.DESTINATARIO_ID_ENTIDADE
  WHEN 4 THEN C.TOMADOR_ID_ENTIDADE END
WHERE CF.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)
  AND CF.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :CHAVE)
  AND NVL(KAPRO.SO_NUMERO(SUB.CPF_CNPJ), ' ') <> NVL(KAPRO.SO_NUMERO(EMP.CGC), ' ')
ORDER BY C.NUMERO_DOCUMENTO, CF.SEQUENCIAL_CARTA_FRETE)SQL";

// The vehicles share one text on the layout, so a fifth and later ones are left out.
constexpr int kMaxVeiculos = 4;

// Whether an item belongs to the issuer's header of a copy.
bool DoCabecalho(const ReportItem& i) {
  // Works by item name, so the names given in Via and in the constructor are a contract: an item
  // renamed there would no longer be hidden with the header. The letter's number, the separating
  // line and the "Sem Valor" mark do not match and stay visible.
  return i.name.starts_with("ppCab") || i.name.starts_with("ppLogoEmpresa") ||
         i.name == "ppLabel153" || i.name == "ppLabel218" || i.name == "ppLabel278";
}

// Unlike Rotulo, takes the item's name from the caller, so that b.Item can find it later to change
// its text or visibility.
void Nomeado(Band& b, const std::string& nome, const std::string& texto, double x, double y,
             double largura, const ReportFont& f = kNegrito, Align a = Align::Left) {
  b.items.push_back(ReportItem::Label(nome, texto, QRectF(x, y, largura, 5), f, a));
}

// The issuer's header of copy `via` (1-3) at `y`, its number and its "Sem Valor" mark.
void Via(Band& b, int via, double y, double w) {
  // The copy's number goes into the item names, which keeps the three headers apart on one band.
  const std::string n = std::to_string(via);
  ReportItem logo;
  // Copies 1, 2 and 3 give "ppLogoEmpresa", "ppLogoEmpresa1" and "ppLogoEmpresa2"; the common
  // prefix is what DoCabecalho tests.
  logo.name = via == 1 ? "ppLogoEmpresa" : "ppLogoEmpresa" + std::to_string(via - 1);
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(0, y, 28, 16);
  b.items.push_back(logo);
  // `dy` counts from the top of the copy: for copy 2 at 76, the CNPJ with dy 5 lands at 81 under
  // the name "ppCab2Cnpj".
  const auto campo = [&](const char* nome, const char* field, double x, double dy, double largura) {
    ReportItem i =
        ReportItem::Field("ppCab" + n + nome, field, QRectF(x, y + dy, largura, 5), kNormal);
    b.items.push_back(i);
  };
  campo("Emitente", "EMITENTE", 30, 0, 88);
  // Changes the item just added, so it must directly follow the call that adds the issuer's name.
  b.items.back().font = kNegrito;
  Nomeado(b, "ppCab" + n + "LblCnpj", "CNPJ:", 30, y + 5, 12);
  campo("Cnpj", "EMITENTE_CNPJ", 42, 5, 34);
  Nomeado(b, "ppCab" + n + "LblIe", "I.E.:", 78, y + 5, 10);
  campo("Ie", "EMITENTE_IE", 88, 5, 30);
  Nomeado(b, "ppCab" + n + "LblEndereco", "Endereço:", 30, y + 10, 18);
  campo("Endereco", "EMITENTE_ENDERECO", 48, 10, 70);
  Nomeado(b, "ppCab" + n + "LblCep", "CEP:", 30, y + 15, 10);
  campo("Cep", "EMITENTE_CEP", 40, 15, 20);
  campo("Cidade", "EMITENTE_CIDADE", 62, 15, 56);
  Nomeado(b, "ppLblNumero" + n, "Nº", 120, y + 12, 8);
  // The 13 zeros pad the number on the left: 12345 prints as 0000000012345.
  Campo(b, "NUMERO_CARTA_FRETE", 128, y + 12, w - 128, "0000000000000", Align::Left, kNegrito);
  ReportItem marca = ReportItem::Label("pplblSemValor" + n, "Sem Valor",
                                       QRectF(120, y + 17, w - 120, 5), kTitulo, Align::Center);
  marca.color = Qt::red;
  // Hidden in the layout; SemValor turns the three marks on and off together.
  marca.visible = false;
  b.items.push_back(marca);
  b.items.push_back(ReportItem::Line("ppLinhaVia" + n, QRectF(0, y + 23, w, 0)));
}

// Starts empty and wraps, because Avisos writes a notice of several lines into it for each letter.
void Memo(Band& b, const std::string& nome, double y, double w) {
  ReportItem memo = ReportItem::Label(nome, "", QRectF(0, y, w, 13), kNegrito, Align::Center);
  memo.wordWrap = true;
  b.items.push_back(memo);
}

// A caption and a field on one line.
void Linha(Band& b, const char* rotulo, double x, double y, double largura, const char* campo,
           double larguraCampo, const char* formato = "") {
  // The field starts where its caption ends: with x 0, caption 22 and field 98 the pair ends at
  // 120, which leaves 2 before a neighbour at 122.
  Rotulo(b, rotulo, x, y, largura);
  Campo(b, campo, x + largura, y, larguraCampo, formato);
}

// A value of the letter's account: its caption at the left, the amount at the right.
void Valor(Band& b, const char* rotulo, double y, const char* campo) {
  // The fixed position puts the amounts in one column whose right edge is at 190.
  Rotulo(b, rotulo, 100, y, 50);
  Campo(b, campo, 150, y, 40, kMoeda, Align::Right);
}

// The driver on a line, the driver's documents `passo` below and the vehicles under them, as
// every copy shows them.
void Motorista(Band& b, const std::string& via, double y, double passo, double w) {
  // Takes three lines, at y, y + passo and y + 2 * passo: in the first copy 31, 36 and 41, so the
  // next line can start at 46. A larger `passo` would run into the lines that follow.
  Linha(b, "Motorista:", 0, y, 22, "MOTORISTA", 98);
  Linha(b, "CPF:", 122, y, 20, "MOTORISTA_CPF", w - 142);
  Linha(b, "RG:", 0, y + passo, 22, "MOTORISTA_RG", 40);
  Linha(b, "CNH:", 64, y + passo, 12, "MOTORISTA_CNH", 38);
  Linha(b, "Validade:", 116, y + passo, 18, "MOTORISTA_VALIDADE_CNH", 22, bandas::kData);
  Linha(b, "PIS:", 158, y + passo, 10, "MOTORISTA_PIS", w - 168);
  Rotulo(b, "Veículos:", 0, y + 2 * passo, 22);
  // Left empty under a name that ends in the copy's number; BeforePrint writes the vehicles there.
  Nomeado(b, "ppVeiculos" + via, "", 22, y + 2 * passo, w - 22, kNormal);
}

}  // namespace

// Leaves the query closed with its list key bound. The caller opens it once the list table is
// filled, since the rows are read at that moment.
void PreparaCartas(data::Query& q, int chave) {
  q.Close();
  q.SQL.SetText(kSqlCartaFrete);
  q.ParamByName("CHAVE").SetValue(Variant(chave));
}

// Lays out the three copies at fixed positions, with their tops at 0, 76 and 142, and installs the
// handler that fills in what the letter's own query does not bring. Moving a line means checking
// the copy below it, as nothing here shifts by itself.
CartaFrete::CartaFrete(db::Connection& conn)
    : DocumentoAuxiliar(conn), Q_Veiculos(&conn), Q_Notas(&conn) {
  Consulta.SQL.SetText(kSqlCartaFrete);
  // The equipment code is turned into text for the join, so an internal code that is not a number
  // finds no equipment instead of raising an error. Without a make, the equipment's description is
  // used.
  Q_Veiculos.SQL.SetText(
      "SELECT V.PLACA_VEICULO, V.UF, V.CIDADE_PLACA, V.CODIGO_INTERNO, NVL(M.DESCRICAO, "
      "E.DESCRICAO_EQUIPAMENTO) MARCA FROM KAPRO_FIS.CTE_VEICULO V LEFT JOIN KAPRO_FRO.EQUIPAMENTO "
      "E ON TO_CHAR(E.CODIGO_EQUIPAMENTO) = V.CODIGO_INTERNO LEFT JOIN KAPRO_FRO.MARCA M ON "
      "M.CODIGO_MARCA = E.CODIGO_MARCA WHERE V.ID_CTE = :ID_CTE ORDER BY V.ID_CTE_VEICULO");
  // A document with an access key gets its number from positions 26 to 34 of the key, and
  // TO_NUMBER drops the leading zeros: "000001234" prints as 1234. One without a key shows its
  // NUMERO column.
  Q_Notas.SQL.SetText(
      "SELECT CASE WHEN D.CHAVE_ACESSO IS NULL THEN D.NUMERO ELSE "
      "TO_CHAR(TO_NUMBER(SUBSTR(D.CHAVE_ACESSO, 26, 9))) END NUMERO FROM KAPRO_FIS.CTE_DOCUMENTO "
      "D WHERE D.ID_CTE = :ID_CTE ORDER BY D.ID_CTE_DOCUMENTO");
  Relatorio.Title = "Carta Frete";
  // Items that reach the right edge derive their width from this, such as w - 142 for a field that
  // starts at 142.
  const double w = Relatorio.BandWidth();
  Band& d = Relatorio.detail;
  d.name = "ppDetailCartaFrete";
  // Just enough for the last line, which starts at 272 and is 5 high; anything placed lower needs
  // a taller band.
  d.height = 277;

  // The advance copy.
  Via(d, 1, 0, w);
  Nomeado(d, "ppLabel153", "ADIANTAMENTO DE FRETE", 120, 0, w - 120, kTitulo, Align::Center);
  Linha(d, "Contratado:", 0, 25, 22, "SUBCONTRATADO", 98);
  Linha(d, "CPF/CNPJ:", 122, 25, 20, "SUBCONTRATADO_CPF_CNPJ", w - 142);
  Motorista(d, "1", 31, 5, w);
  Linha(d, "CT-e:", 0, 46, 22, "NUMERO_DOCUMENTO", 30);
  Rotulo(d, "Notas Fiscais:", 54, 46, 28);
  // Filled before each letter. The driver's copy has no such item, which is why the handler writes
  // the invoices to copies 1 and 3 only.
  Nomeado(d, "ppNotas1", "", 82, 46, w - 82, kNormal);
  Valor(d, "Valor do Adiantamento:", 51, "VALOR_ADIANTAMENTO");
  Memo(d, "ppMemo1", 56, w);
  d.items.push_back(ReportItem::Line("ppAssinatura1", QRectF(w - 90, 70, 90, 0)));
  Rotulo(d, "Assinatura do Contratado", w - 90, 71, 90, kNormal, Align::Center);

  // The driver's copy.
  Via(d, 2, 76, w);
  Nomeado(d, "ppLabel218", "MOTORISTA", 120, 76, w - 120, kTitulo, Align::Center);
  Motorista(d, "2", 101, 5, w);
  Linha(d, "Fone:", 0, 116, 22, "MOTORISTA_FONE", 40);
  Linha(d, "Cidade:", 64, 116, 14, "MOTORISTA_CIDADE", 60);
  Campo(d, "MOTORISTA_UF", 140, 116, 10);
  Linha(d, "Contratado:", 0, 121, 22, "SUBCONTRATADO", 76);
  Valor(d, "Saldo a Receber:", 121, "SALDO_RECEBER");
  Memo(d, "ppMemo2", 127, w);

  // The freight contract.
  Via(d, 3, 142, w);
  // This title and the one under it start empty because their words depend on the CIOT
  // registration, which Avisos checks for each letter.
  Nomeado(d, "pplblcontrato", "", 120, 142, w - 120, kTitulo, Align::Center);
  Nomeado(d, "ppLabel278", "", 120, 148, w - 120, kNegrito, Align::Center);
  Linha(d, "Contratado:", 0, 167, 22, "SUBCONTRATADO", 98);
  Linha(d, "CPF/CNPJ:", 122, 167, 20, "SUBCONTRATADO_CPF_CNPJ", w - 142);
  Linha(d, "Endereço:", 0, 172, 22, "SUBCONTRATADO_ENDERECO", 98);
  Linha(d, "RG/IE:", 122, 172, 20, "SUBCONTRATADO_RG", w - 142);
  Campo(d, "SUBCONTRATADO_CIDADE", 22, 177, 98);
  Linha(d, "Fone:", 122, 177, 20, "SUBCONTRATADO_FONE", w - 142);
  Motorista(d, "3", 182, 5, w);
  Linha(d, "Remetente:", 0, 197, 22, "REMETENTE", 72);
  Linha(d, "Destinatário:", 96, 197, 24, "DESTINATARIO", w - 120);
  Linha(d, "Tomador:", 0, 202, 22, "TOMADOR", w - 22);
  Linha(d, "CT-e:", 0, 207, 22, "NUMERO_DOCUMENTO", 30);
  Rotulo(d, "Notas Fiscais:", 54, 207, 28);
  Nomeado(d, "ppNotas3", "", 82, 207, w - 82, kNormal);
  Linha(d, "Produto:", 0, 212, 22, "PRODUTO_PREDOMINANTE", 72);
  Linha(d, "Quantidade:", 0, 217, 22, "QUANTIDADE_CARGA", 30, "#,0.000");
  Linha(d, "Valor da Carga:", 0, 222, 30, "VALOR_TOTAL_CARGA", 40, kMoeda);
  Linha(d, "Valor do Serviço:", 0, 227, 30, "VALOR_PRESTACAO_SERVICO_TOTAL", 40, kMoeda);
  Linha(d, "Valor Acordado:", 0, 232, 30, "VALOR_ACORDADO", 40, kMoeda);
  Linha(d, "Qtde. Entregue:", 0, 237, 30, "QUANTIDADE_ENTREGUE", 40, "#,0.000");
  Linha(d, "Tolerância (%):", 0, 242, 30, "PERCENTUAL_TOLERANCIA", 20, "0.00");
  Campo(d, "TIPO_TOLERANCIA", 50, 242, 48);
  // The column reads as a sum: 1,000.00 of freight less 10.00 insurance, 50.00 toll, 20.00 INSS,
  // 5.00 SEST/SENAT, 15.00 IRRF and 400.00 advance leaves a balance of 500.00. The subtraction is
  // done in the SQL, so a deduction added here must be added there too.
  Valor(d, "Frete Contratado:", 212, "TOTAL_SUBCONTRATACAO");
  Valor(d, "(-) Seguro:", 217, "VALOR_SEGURO");
  Valor(d, "(-) Pedágio:", 222, "VALOR_PEDAGIO");
  Valor(d, "(-) INSS:", 227, "VALOR_INSS");
  Valor(d, "(-) SEST/SENAT:", 232, "VALOR_SEST_SENAT");
  Valor(d, "(-) IRRF:", 237, "VALOR_IRRF");
  Valor(d, "(-) Adiantamento:", 242, "VALOR_ADIANTAMENTO");
  Valor(d, "Saldo a Receber:", 247, "SALDO_RECEBER");
  Valor(d, "Outros Descontos:", 252, "OUTROS_DESCONTOS");
  Memo(d, "ppMemo3", 258, w);
  Linha(d, "Emitido por:", 0, 272, 24, "OPERADOR", 80);

  // Completes the band with the data of the letter on which Consulta stands. The handler holds a
  // pointer to this object, so it is valid only while the object lives at the same place.
  d.BeforePrint = [this](Band& b) {
    const Variant cte = Consulta.FieldByName("ID_CTE").Value();
    std::string veiculos;
    // Closed before the parameter changes, so that Open runs the query for this CT-e and does not
    // keep the rows of the previous one.
    Q_Veiculos.Close();
    Q_Veiculos.ParamByName("ID_CTE").SetValue(cte);
    Q_Veiculos.Open();
    for (int n = 0; !Q_Veiculos.Eof() && n < kMaxVeiculos; Q_Veiculos.Next(), ++n) {
      // Plate, the plate's town and state, make and the vehicle's code.
      const std::string cidade = Q_Veiculos.FieldByName("CIDADE_PLACA").AsString();
      // Plate ABC1D23 from Londrina, PR, with code 15 and no make, gives "ABC1D23 Londrina/PR
      // (15)"; without the town it is "ABC1D23 PR (15)".
      std::string v = Q_Veiculos.FieldByName("PLACA_VEICULO").AsString() + " " +
                      (cidade.empty() ? "" : cidade + "/") +
                      Q_Veiculos.FieldByName("UF").AsString();
      const std::string marca = Q_Veiculos.FieldByName("MARCA").AsString();
      if (!marca.empty()) v += " " + marca;
      const std::string codigo = Q_Veiculos.FieldByName("CODIGO_INTERNO").AsString();
      if (!codigo.empty()) v += " (" + codigo + ")";
      // Three spaces separate the vehicles, since each entry has single spaces of its own.
      veiculos += (veiculos.empty() ? "" : "   ") + v;
    }
    Q_Veiculos.Close();
    std::string notas;
    Q_Notas.Close();
    Q_Notas.ParamByName("ID_CTE").SetValue(cte);
    Q_Notas.Open();
    for (; !Q_Notas.Eof(); Q_Notas.Next())
      notas += (notas.empty() ? "" : ", ") + Q_Notas.FieldByName("NUMERO").AsString();
    Q_Notas.Close();
    // Written even when empty; otherwise a letter without invoices would show those of the letter
    // before it.
    for (const char* via : {"1", "3"}) b.Item(std::string("ppNotas") + via).text = notas;
    for (const char* via : {"1", "2", "3"}) b.Item(std::string("ppVeiculos") + via).text = veiculos;
    // Avisos changes only texts and Cabecalho only visibility, so neither undoes the other.
    Avisos(b);
    Cabecalho(b);
  };
}

// Also covers a print that failed between the Open and the Close of the handler.
CartaFrete::~CartaFrete() {
  Q_Veiculos.Close();
  Q_Notas.Close();
}

// The mark stays in the layout until the next call, so both print paths set it before Imprime.
void CartaFrete::SemValor(bool marcar) {
  for (const char* via : {"1", "2", "3"})
    Relatorio.detail.Item(std::string("pplblSemValor") + via).visible = marcar;
}

// Both branches write the same five items, the three notices and the two title lines, so nothing
// from the previous letter is left. An item added to one branch needs its counterpart in the
// other.
void CartaFrete::Avisos(Band& b) {
  // Trimmed so that a registration of blanks counts as none.
  const std::string ciot = Trim(Consulta.FieldByName("REGISTRO_CIOT").AsString());
  const std::string atencao = "A T E N Ç Ã O";
  if (!ciot.empty()) {
    const std::string aviso =
        atencao + "\nNÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS\nREGISTRO NO CIOT: " + ciot;
    for (const char* memo : {"ppMemo1", "ppMemo2", "ppMemo3"}) b.Item(memo).text = aviso;
    b.Item("pplblcontrato").text = "CONTRATO DE TRANSPORTES";
    b.Item("ppLabel278").text = "RODOVIÁRIO DE BENS";
    return;
  }
  b.Item("ppMemo3").text =
      atencao + "\nVALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS\nEM ATÉ 10 DIAS DA EMISSÃO";
  b.Item("pplblcontrato").text = "CARTA FRETE";
  b.Item("ppMemo1").text =
      atencao + "\nNO PAGAMENTO DE ADIANTAMENTO CHECAR NOTA FISCAL,\nPLACA E DADOS DO MOTORISTA";
  // Emptied on purpose: a letter with a CIOT printed just before has put the second line of its
  // title here.
  b.Item("ppLabel278").text = "";
  b.Item("ppMemo2").text = atencao + "\nNÃO VALE PARA RECEBIMENTO DE FRETE";
}

void CartaFrete::Cabecalho(Band& b) {
  // Every letter starts from the layout: the header shown.
  for (ReportItem& i : b.items)
    if (DoCabecalho(i) || i.name == "pplblcontrato") i.visible = true;
  // The option belongs to the issuer of the CT-e, so letters of one run can differ and it is read
  // again for each of them.
  const bool retira =
      Consulta.Connection()
          ->SelectValue(
              "SELECT COUNT(*) FROM KAPRO_VEN.PARAMETROS WHERE SEQUENCIAL_TRANSPORTADORA = :T AND "
              "RETIRAR_CABECALHO_CARTA_FRETE = 1",
              {Consulta.FieldByName("EMITENTE_ID_ENTIDADE").Value()})
          .AsInteger() > 0;
  if (!retira) return;
  const bool ciot = !Trim(Consulta.FieldByName("REGISTRO_CIOT").AsString()).empty();
  // With the option on, the header stays only on letters that have a CIOT registration.
  for (ReportItem& i : b.items)
    if (DoCabecalho(i)) i.visible = ciot;
  // Hidden with or without a CIOT, which is why DoCabecalho leaves this item out and the reset
  // above names it separately.
  b.Item("pplblcontrato").visible = false;
}

// The SQL text is fixed in the constructor, so only the list key changes between a first print (6)
// and a reprint (5).
bool CartaFrete::Imprime(int chave, bool visualiza) {
  Consulta.ParamByName("CHAVE").SetValue(Variant(chave));
  return Emite(visualiza);
}

// Asks whether to print again the letters named in `numeros`. The caller reads the modal result
// and then the state of cbxRascunho, so the form must still exist at that point.
TF_ReimpressaoCartaFrete::TF_ReimpressaoCartaFrete(const std::string& numeros, QWidget* owner)
    : ui::Form(owner) {
  setObjectName("F_ReimpressaoCartaFrete");
  SetCaption("Reimpressão de Carta frete");
  auto* texto = new ui::Label(
      "lblMensagem", "Carta Frete  Nº [" + numeros + "] já impressa.\nDeseja reimprimir?", this);
  cbxRascunho = new ui::CheckBox("cbxRascunho", "Modo Rascunho.", this);
  // Draft is the default: a plain "Sim" prints letters marked "Sem Valor" and records no emission.
  cbxRascunho->setChecked(true);
  cbxRascunho->setMinimumWidth(300);
  btnSim = new ui::Button("btnSim", "&Sim", this);
  btnNao = new ui::Button("btnNao", "&Não", this);
  btnSim->OnClick = [this] { SetModalResult(ui::ModalResult::Yes); };
  btnNao->OnClick = [this] { SetModalResult(ui::ModalResult::No); };
  ui::Lay(this, ui::Column({texto, cbxRascunho, ui::Row({ui::Stretch(), btnSim, btnNao})}));
  resize(420, 150);
}

// The keys are bound for the life of the object: 6 for letters without an emission, 5 for those
// printed before. Both queries stay closed until the lists are filled.
ImpressaoCartaFrete::ImpressaoCartaFrete(db::Connection& conn)
    : Q_CartaFrete(&conn), Q_CartaFreteImpressa(&conn), ppCartaFrete(conn), conn_(conn) {
  PreparaCartas(Q_CartaFrete, 6);
  PreparaCartas(Q_CartaFreteImpressa, 5);
}

// Sorts the selection into the two lists, prints the new letters at once and leaves the others to
// reimprimirCartasFrete. With `imprimir` false the same steps run, and only the argument passed to
// Imprime changes.
void ImpressaoCartaFrete::imprimeCartaFrete(data::Query& selecao, bool imprimir) {
  // Cleared ahead of the test for an empty selection, so no CT-e of an earlier run stays listed
  // even when this one stops there.
  LimpaClausulaIn(conn_, 5);
  LimpaClausulaIn(conn_, 6);
  if (selecao.IsEmpty()) {
    ui::MessageDlg("Nenhum Documento Selecionado para ser Impresso!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    // State 'A' is demanded only when FORMA_EMISSAO is 1; a CT-e with another value passes in any
    // state. One that fails is reported and skipped, and the rest go on.
    if (selecao.FieldByName("SITUACAO").AsString() != "A" &&
        selecao.FieldByName("FORMA_EMISSAO").AsInteger() == 1) {
      ui::MessageDlg("O CT-e " + selecao.FieldByName("NUMERO_DOCUMENTO").AsString() +
                         " Não esta com situação Autorizada! Por favor Verifique.",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      continue;
    }
    const Variant id = selecao.FieldByName("ID_CTE").Value();
    // Decided for the CT-e as a whole: one recorded emission of any of its letters sends them all
    // to the reprint list.
    const bool impressa =
        conn_
            .SelectValue(
                "SELECT COUNT(*) FROM KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO E JOIN "
                "KAPRO_FIS.CTE_CARTA_FRETE CF ON CF.SEQUENCIAL_CARTA_FRETE = E.ID_CTE_CARTA_FRETE "
                "WHERE CF.ID_CTE = :ID",
                {id})
            .AsInteger() > 0;
    InsereClausulaIn(conn_, impressa ? 5 : 6, id);
  }
  selecao.First();
  // Both queries are opened before any emission is recorded, so the split between new and printed
  // letters is settled for this run.
  Q_CartaFreteImpressa.Close();
  Q_CartaFreteImpressa.Open();
  Q_CartaFrete.Close();
  Q_CartaFrete.Open();
  // Can be empty although key 6 has entries: the SQL drops a CT-e without a letter or
  // subcontracting, and one whose subcontractor has the same CPF/CNPJ digits as the issuing
  // company.
  if (!Q_CartaFrete.IsEmpty()) {
    // Recorded before printing and whatever the value of `imprimir`, so the next run treats these
    // letters as printed.
    for (Q_CartaFrete.First(); !Q_CartaFrete.Eof(); Q_CartaFrete.Next())
      registrarImpressaoCartaFrete(Q_CartaFrete.FieldByName("SEQUENCIAL_CARTA_FRETE").Value());
    // Removes the mark that a draft reprint may have left in the layout.
    ppCartaFrete.SemValor(false);
    ppCartaFrete.Imprime(6, !imprimir);
  }
  if (!Q_CartaFreteImpressa.IsEmpty()) reimprimirCartasFrete(imprimir);
}

// Prints the letters under key 5. A user with a row in PARAMETROS_USUARIO_2VIA is asked and may
// choose a full reprint; any other user gets no question, only marked copies with no emission
// recorded.
void ImpressaoCartaFrete::reimprimirCartasFrete(bool imprimir) {
  const bool permitido =
      conn_
          .SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.PARAMETROS_USUARIO_2VIA WHERE USUARIO = :U",
                       {Variant(Trim(UsuarioBanco(conn_)))})
          .AsInteger() > 0;
  if (permitido) {
    // Becomes a list such as "101, 102" for the question; the format "0" prints the numbers
    // without decimals.
    std::string numeros;
    for (Q_CartaFreteImpressa.First(); !Q_CartaFreteImpressa.Eof(); Q_CartaFreteImpressa.Next())
      numeros += (numeros.empty() ? "" : ", ") +
                 FormatFloat("0", Q_CartaFreteImpressa.FieldByName("NUMERO_CARTA_FRETE").AsFloat());
    TF_ReimpressaoCartaFrete pergunta(numeros);
    // Any result other than Yes, including a closed window, prints and records nothing.
    if (pergunta.ShowModal() != ui::ModalResult::Yes) return;
    const bool rascunho = pergunta.cbxRascunho->isChecked();
    ppCartaFrete.SemValor(rascunho);
    // Only a reprint without the mark counts as an emission.
    if (!rascunho)
      for (Q_CartaFreteImpressa.First(); !Q_CartaFreteImpressa.Eof(); Q_CartaFreteImpressa.Next())
        registrarImpressaoCartaFrete(
            Q_CartaFreteImpressa.FieldByName("SEQUENCIAL_CARTA_FRETE").Value());
  } else {
    ppCartaFrete.SemValor(true);
  }
  ppCartaFrete.Imprime(5, !imprimir);
}

// ID_CTE_CARTA_FRETE receives the letter's SEQUENCIAL_CARTA_FRETE, the column on which
// imprimeCartaFrete joins when it looks for earlier emissions. The time comes from the server, not
// from the workstation.
void ImpressaoCartaFrete::registrarImpressaoCartaFrete(const Variant& sequencialCartaFrete) {
  conn_.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO (ID_CTE_CARTA_FRETE_EMISSAO, "
      "ID_CTE_CARTA_FRETE, USUARIO, DATA) VALUES (:ID, :CF, :U, :D)",
      {Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_CTE_CARTA_FRETE_EMISSAO")),
       sequencialCartaFrete, Variant(UsuarioBanco(conn_)), Variant(DataServidor(conn_))});
}

// Has the database package generate the entry invoices for the letters of both lists. It follows
// the lists and not the outcome of the print, so a declined reprint does not take a letter out.
void ImpressaoCartaFrete::geraNotaEntradaCartaFrete() {
  // The procedure takes the CT-e's id, not the letter's number.
  const auto gera = [this](const Variant& cte) {
    conn_.ExecSQL("BEGIN KAPRO_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE(:ID); END;", {cte});
  };
  // After imprimeCartaFrete the queries are already open and their rows are reused; otherwise they
  // are read from the lists as they stand.
  if (!Q_CartaFrete.Active()) Q_CartaFrete.Open();
  if (!Q_CartaFreteImpressa.Active()) Q_CartaFreteImpressa.Open();
  for (Q_CartaFrete.First(); !Q_CartaFrete.Eof(); Q_CartaFrete.Next())
    gera(Q_CartaFrete.FieldByName("ID_CTE").Value());
  // A letter printed before may already have its entry invoice, so the procedure runs only when no
  // NOTA_ENTRADA row refers to it. The first loop makes no such test.
  for (Q_CartaFreteImpressa.First(); !Q_CartaFreteImpressa.Eof(); Q_CartaFreteImpressa.Next())
    if (BuscaValorCampo(conn_, "KAPRO_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA",
                        "SEQUENCIAL_CARTA_FRETE", "",
                        Q_CartaFreteImpressa.FieldByName("SEQUENCIAL_CARTA_FRETE").Value())
            .IsNullOrEmpty())
      gera(Q_CartaFreteImpressa.FieldByName("ID_CTE").Value());
}

}  // namespace kapro::edoc
