#pragma once
// An NF-e (root nfeProc) or CT-e (root cteProc) read for the import: the header
// values as the document writes them (texts, "." before the decimals), the emitter and the
// recipient or taker, the items with their tax groups, the duplicates or the CT-e billing and
// the documents a CT-e refers to. Read with pugixml, which never fetches external entities.
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"

namespace kapro::entrada::importacao {

// One item's tax groups as the readers of the document return them (empty when absent).
struct TImpostosItem {
  std::string CstICMS, AliquotaICMS, AliquotaICMSST, BaseICMS, BaseICMSST, ValorICMS, ValorICMSST,
      AliquotaICMSReducao, AliquotaICMSReducaoST;
  std::string CstIPI, AliquotaIPI, BaseIPI, ValorIPI;
  std::string CstPIS, AliquotaPIS, BasePIS, ValorPIS;
  std::string CstCOFINS, AliquotaCOFINS, BaseCOFINS, ValorCOFINS;
};

struct TItemXml {
  int nItem = 0;
  // vOutro holds the item's other expenses with its insurance (vSeg), which the invoice keeps
  // among its other expenses.
  std::string cProd, xProd, uCom, CFOP, qCom, vUnCom, vProd, vFrete, vDesc, vOutro;
  std::string xPed;  // the buyer's purchase order
  TImpostosItem Impostos;
};

// An NF-e duplicate (nDup, dVenc "yyyy-mm-dd", vDup) or a CT-e bill (nDup empty, vOrig in vDup).
struct TDuplicataXml {
  std::string nDup, dVenc, vDup;
};

// A CT-e's service component (vPrest/Comp).
struct TComponenteXml {
  std::string xNome, vComp;
};

// A note a CT-e of the first layouts carries: a paper note (infNF: dEmi, serie, nDoc, mod, vNF)
// or an electronic one (infNFe: chave).
struct TNotaCarregadaXml {
  std::string chave, dEmi, serie, nDoc, mod, vNF;
};

struct TDocumentoXml {
  bool CTe = false;
  std::string Versao;
  // Header (the NF-e key keeps its "NFe" prefix; a CT-e key of 47 characters loses "CTe";
  // DespesasAcessorias is the NF-e's vOutro with its vSeg).
  std::string ChaveAcessoNFe, DataEmissao, NumeroNota, Serie, Especie, DespesasAcessorias,
      ValorTotal, Descontos, TotalProdutos, valorServico, ValorIPINota, ValorFrete,
      SubstituicaoICMS, PesoBruto, PesoLiquido, EspVol, PlacaTransporte, UFTransportadora, ModFrete;
  std::string cMunicipioOrigem, cMunicipioDestino, UFIni, UFFim, CfopCTe, vCompPrimeiro;
  std::string CNPJEmitente, NomeEmitente, UFEmitente;
  // The NF-e recipient, or the CT-e taker by toma3/toma (0 rem, 1 exped, 2 receb, 3 dest).
  std::string CNPJTomador;
  // The key, status (cStat) and reason (xMotivo) of the file's own protocol (protNFe/protCTe),
  // empty without one; a cancellation event (110111) the file carries.
  std::string ChaveProtocolo, SituacaoProtocolo, MotivoProtocolo;
  bool EventoCancelamento = false;
  std::vector<TItemXml> Itens;
  TImpostosItem ImpostosCTe;
  std::vector<TDuplicataXml> Duplicatas;
  // CT-e: infCTeNorm/infDoc/infNFe/chave in order, then infCteComp/chCTe.
  std::vector<std::string> ChavesReferenciadas;
  std::string ChaveCTeComplementado;
  // The recipient: dest/CNPJ, else dest/CPF.
  std::string CNPJDestinatario;
  // CT-e of the first layouts: the taker by ide/toma03/toma (toma3/toma when that is filled;
  // 0 rem, 1 exped, 2 receb, 3 dest, 4 toma4, else rem) and its role ("Remetente" ...).
  std::string CNPJTomadorToma03, PapelTomador;
  std::vector<TComponenteXml> Componentes;
  // rem/infNF (infCTeNorm/infNF, else infCTeNorm/infDoc/infNF, when rem has none) and
  // rem/infNFe.
  std::vector<TNotaCarregadaXml> NotasPapel, NotasEletronicas;
};

// Reads the document; a text that is not XML, or not an NF-e or CT-e process, raises with
// "Arquivo XML inválido: " and the reason. The first layouts (NF-e 2.00, CT-e 1.04) take an
// ICMS40 group's value from vICMS instead of vICMSDeson.
TDocumentoXml LeDocumentoXml(const std::string& xml, bool primeirosLeiautes = false);

// A transport-value guide (root GTVeProc): it comes among the received CT-e but is none.
bool EhGTVe(const std::string& xml);

// The document's own key: the digits of its infNFe/@Id or infCte/@Id.
std::string ChaveDoDocumento(const TDocumentoXml& d);

// When the file's protocol answers another key than the document's own, the refusal naming
// both; empty when it answers this one or the file has no protocol.
std::string ProtocoloDeOutraChave(const TDocumentoXml& d);

// "dd/mm/yyyy" of a "yyyy-mm-dd..." text by its characters; "//" for an empty one.
std::string DataDoXml(const std::string& texto);

// The day of an XML date "yyyy-mm-dd", with the time of day when "Thh:mm:ss" follows (a zone
// after it is dropped); nothing when the text is not such a date or names no day of the calendar.
std::optional<TDateTime> LeDataXml(const std::string& texto);

}  // namespace kapro::entrada::importacao
