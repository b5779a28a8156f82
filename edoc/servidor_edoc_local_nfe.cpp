// The local server's check of a received NF-e/NFC-e 4.00 beyond its schema: the authority's
// validation rules on the access key, every document it carries (the recipient's, the carrier's),
// the payments, the destination and the CFOP,
// the recipient's address, the interstate-consumer ICMS and the totals against their items,
// each answered with the authority's code and text; and the authorised document (nfeProc).
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chave_acesso.h"
#include "edoc/cfop_devolucao.h"
#include "edoc/servidor_edoc_local.h"

namespace kapro::edoc::local {

namespace {

double Numero(pugi::xml_node n, const char* nome) {
  return std::atof(n.child(nome).child_value());
}

std::string Texto(pugi::xml_node n, const char* nome) {
  return n.child(nome).child_value();
}

// The first child element of a tax group (ICMS00, PISAliq, ...).
pugi::xml_node Grupo(pugi::xml_node imposto, const char* nome) {
  return imposto.child(nome).first_child();
}

bool Difere(double a, double b) {
  return std::fabs(a - b) > 0.005;
}

// Check digits of a CNPJ (14 digits) or CPF (11 digits), modulo 11.
bool DocumentoValido(const std::string& d) {
  if ((d.size() != 14 && d.size() != 11) ||
      d.find_first_not_of("0123456789") != std::string::npos ||
      d.find_first_not_of(d[0]) == std::string::npos)
    return false;
  const auto digito = [&d](size_t n) {
    int soma = 0;
    for (size_t i = 0; i < n; ++i) {
      const int peso =
          d.size() == 14 ? static_cast<int>((n - 1 - i) % 8) + 2 : static_cast<int>(n + 1 - i);
      soma += (d[i] - '0') * peso;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
  };
  const size_t base = d.size() - 2;
  return digito(base) == d[base] - '0' && digito(base + 1) == d[base + 1] - '0';
}

std::string Zeros(const std::string& t, size_t n) {
  return t.size() >= n ? t.substr(t.size() - n) : std::string(n - t.size(), '0') + t;
}

// The key the note's fields make: state, year and month of issue, issuer, model, series,
// number, emission form and code (the check digit apart).
std::string ChaveDosCampos(pugi::xml_node inf) {
  const pugi::xml_node ide = inf.child("ide"), emit = inf.child("emit");
  const std::string dh = Texto(ide, "dhEmi");
  const std::string aamm = dh.size() >= 7 ? dh.substr(2, 2) + dh.substr(5, 2) : std::string();
  const std::string emitente =
      Texto(emit, "CNPJ").empty() ? Zeros(Texto(emit, "CPF"), 14) : Texto(emit, "CNPJ");
  return Texto(ide, "cUF") + aamm + emitente + Texto(ide, "mod") + Zeros(Texto(ide, "serie"), 3) +
         Zeros(Texto(ide, "nNF"), 9) + Texto(ide, "tpEmis") + Zeros(Texto(ide, "cNF"), 8);
}

// The clock part of a date-time of the layout (2027-01-01T10:00:00, its offset apart) as seconds
// of the calendar; -1 when it is not one.
std::time_t Instante(const std::string& dh) {
  std::tm tm{};
  if (std::sscanf(dh.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
    return -1;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm);
}

struct Falha {
  const char* CStat;
  const char* Motivo;
};

}  // namespace

std::string RegrasNFe(const std::string& xml, std::string& cStat, const std::string& recebimento) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) {
    cStat = "225";
    return "Rejeição: Falha no Schema XML da NF-e";
  }
  const pugi::xml_node inf = doc.child("NFe").child("infNFe");
  const pugi::xml_node ide = inf.child("ide"), emit = inf.child("emit"), dest = inf.child("dest");
  const auto falha = [&cStat](const Falha& f) {
    cStat = f.CStat;
    return std::string(f.Motivo);
  };

  // The issuer's CNPJ (before the key, which carries it).
  if (const std::string cnpj = Texto(emit, "CNPJ"); !cnpj.empty() && !DocumentoValido(cnpj))
    return falha({"207", "Rejeição: CNPJ do emitente inválido"});

  // The access key against the note's fields and its check digit.
  const std::string id = inf.attribute("Id").value();
  const std::string chave = id.size() > 3 ? id.substr(3) : std::string();
  if (chave.size() != 44 || chave.substr(0, 43) != ChaveDosCampos(inf) ||
      chave.substr(43) != Texto(ide, "cDV"))
    return falha({"502",
                  "Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação "
                  "dos campos correspondentes"});
  if (!ChaveAcessoValida(chave))
    return falha({"253", "Rejeição: Digito Verificador da chave de acesso composta inválida"});
  // The key's numeric code is not the note's number.
  if (std::atol(Texto(ide, "cNF").c_str()) == std::atol(Texto(ide, "nNF").c_str()))
    return falha({"897", "Rejeição: Código numérico em formato inválido"});

  // The recipient's document.
  if (const std::string cnpj = Texto(dest, "CNPJ"); !cnpj.empty() && !DocumentoValido(cnpj))
    return falha({"208", "Rejeição: CNPJ do destinatário inválido"});
  if (const std::string cpf = Texto(dest, "CPF"); !cpf.empty() && !DocumentoValido(cpf))
    return falha({"237", "Rejeição: CPF do destinatário inválido"});

  // The carrier's document, and every other CNPJ and CPF the note carries.
  const pugi::xml_node transporta = inf.child("transp").child("transporta");
  if (const std::string cnpj = Texto(transporta, "CNPJ"); !cnpj.empty() && !DocumentoValido(cnpj))
    return falha({"542", "Rejeição: CNPJ do Transportador inválido"});
  if (const std::string cpf = Texto(transporta, "CPF"); !cpf.empty() && !DocumentoValido(cpf))
    return falha({"543", "Rejeição: CPF do Transportador inválido"});
  if (std::string outro = RegrasDocumentos(xml, cStat); !outro.empty()) return outro;

  // A payment of means 99 ("Outros") describes itself.
  for (pugi::xml_node det : inf.child("pag").children("detPag"))
    if (Texto(det, "tPag") == "99" && Texto(det, "xPag").empty())
      return falha({"441",
                    "Rejeição: Obrigatório o preenchimento da descrição do meio de pagamento "
                    "(xPag) para meio de pagamento 99-Outros"});
  // An adjustment or a return of goods pays nothing.
  if (const std::string fin = Texto(inf.child("ide"), "finNFe"); fin == "3" || fin == "4")
    for (pugi::xml_node det : inf.child("pag").children("detPag"))
      if (Texto(det, "tPag") != "90")
        return falha({"871",
                      "Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem "
                      "Pagamento"});

  // The emission at most five minutes after the receipt and at most 30 days before it, both on
  // the issuer's clock (the offset is the issuer's own).
  if (const std::time_t emissao = Instante(Texto(ide, "dhEmi")), agora = Instante(recebimento);
      emissao >= 0 && agora >= 0) {
    if (emissao > agora + 5 * 60)
      return falha({"703", "Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"});
    if (emissao < agora - 30 * 86400)
      return falha({"228", "Rejeição: Data de Emissão muito atrasada"});
  }

  // The destination against the two states.
  const std::string idDest = Texto(ide, "idDest");
  const std::string ufEmit = Texto(emit.child("enderEmit"), "UF");
  const std::string ufDest = Texto(dest.child("enderDest"), "UF");
  const bool comUf = !ufDest.empty();
  if (comUf && idDest == "1" && ufDest != ufEmit)
    return falha({"773", "Rejeição: Operação Interna e UF de destino difere da UF do emitente"});
  if (comUf && idDest == "2" && ufDest == "EX")
    return falha({"771", "Rejeição: Operação Interestadual e UF de destino com EX"});
  if (comUf && idDest == "2" && ufDest == ufEmit)
    return falha(
        {"772", "Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"});
  if (comUf && idDest == "3" && ufDest != "EX")
    return falha({"520", "Rejeição: CFOP de Operação com Exterior e UF destinatário difere de EX"});

  // Each item's CFOP: its direction against the note's kind, its first digit against the
  // destination (1 and 5 inside the state, 2 and 6 to another, 3 and 7 abroad).
  const bool saida = Texto(ide, "tpNF") == "1";
  for (pugi::xml_node det : inf.children("det")) {
    const std::string cfop = Texto(det.child("prod"), "CFOP");
    const char c = cfop.empty() ? '0' : cfop[0];
    if (saida && c >= '1' && c <= '3')
      return falha({"518", "Rejeição: CFOP de entrada para NF-e de saída"});
    if (!saida && c >= '5' && c <= '7')
      return falha({"519", "Rejeição: CFOP de saída para NF-e de entrada"});
    const char destino = static_cast<char>('0' + (c >= '5' ? c - '4' : c - '0'));
    if (destino == '3' && idDest != "3")
      return falha(
          {"520", "Rejeição: CFOP de Operação com Exterior e UF destinatário difere de EX"});
    if (destino == '1' && idDest != "1")
      return falha({"521",
                    "Rejeição: CFOP de Operação Estadual e UF do emitente difere da UF do "
                    "destinatário para destinatário contribuinte do ICMS."});
    if (destino != '1' && idDest == "1")
      return falha({"523",
                    "Rejeição: CFOP não é de Operação Estadual e UF emitente igual a UF "
                    "destinatário."});
  }

  // A return of goods: its purpose with its items' return CFOPs, and the document it returns.
  const bool devolucao = Texto(ide, "finNFe") == "4";
  for (pugi::xml_node det : inf.children("det")) {
    const bool cfopDevolucao = CfopDevolucao(Texto(det.child("prod"), "CFOP"));
    if (cfopDevolucao && !devolucao)
      return falha({"328",
                    "Rejeição: CFOP de devolução de mercadoria para NF-e que não tem finalidade "
                    "de devolução de mercadoria"});
    if (!cfopDevolucao && devolucao)
      return falha(
          {"327", "Rejeição: CFOP inválido para NF-e com finalidade de devolução de mercadoria"});
  }
  if (devolucao && !ide.child("NFref"))
    return falha(
        {"321", "Rejeição: NF-e de devolução de mercadoria não possui documento referenciado"});

  // A model 55 note to a recipient declares its address; a non-contributor buys as a final
  // consumer, and interstate it declares the destination's ICMS on every item.
  const bool modelo55 = Texto(ide, "mod") == "55";
  if (modelo55 && dest && !dest.child("enderDest"))
    return falha({"745", "Rejeição: NF-e sem o grupo de endereço do destinatário"});
  const bool naoContribuinte = Texto(dest, "indIEDest") == "9";
  if (modelo55 && dest && naoContribuinte && Texto(ide, "indFinal") != "1")
    return falha({"696",
                  "Rejeição: Operação com não contribuinte deve indicar operação com "
                  "consumidor final"});
  if (modelo55 && naoContribuinte && idDest == "2" && Texto(ide, "indFinal") == "1")
    for (pugi::xml_node det : inf.children("det"))
      if (!det.child("imposto").child("ICMSUFDest"))
        return falha({"694", "Rejeição: Não informado o grupo de ICMS para a UF de destino"});

  // Each item's value is its quantity times its price.
  for (pugi::xml_node det : inf.children("det")) {
    const pugi::xml_node prod = det.child("prod");
    if (std::fabs(Numero(prod, "qCom") * Numero(prod, "vUnCom") - Numero(prod, "vProd")) > 0.01)
      return falha({"629",
                    "Rejeição: Valor do Produto difere do produto Valor Unitário de "
                    "Comercialização e Quantidade Comercial"});
  }

  // Each item's ICMS is its base times its rate (a deferral's, the operation's ICMS), to a cent.
  for (pugi::xml_node det : inf.children("det")) {
    const pugi::xml_node g = Grupo(det.child("imposto"), "ICMS");
    const char* const campo = std::string_view(g.name()) == "ICMS51" ? "vICMSOp" : "vICMS";
    if (g.child("vBC") && g.child("pICMS") && g.child(campo) &&
        std::fabs(Numero(g, "vBC") * Numero(g, "pICMS") / 100 - Numero(g, campo)) > 0.01 + 1e-9)
      return falha({"528", "Rejeição: Valor do ICMS difere do produto BC e Alíquota"});
  }

  // Each total against the sum of its items.
  const pugi::xml_node tot = inf.child("total").child("ICMSTot");
  struct Soma {
    const char* Total;
    std::function<double(pugi::xml_node)> Item;
    Falha Erro;
  };
  const auto prod = [](const char* campo) {
    return [campo](pugi::xml_node det) { return Numero(det.child("prod"), campo); };
  };
  const auto icms = [](const char* campo) {
    return
        [campo](pugi::xml_node det) { return Numero(Grupo(det.child("imposto"), "ICMS"), campo); };
  };
  const auto imposto = [](const char* grupo, const char* campo) {
    return [grupo, campo](pugi::xml_node det) {
      return Numero(Grupo(det.child("imposto"), grupo), campo);
    };
  };
  const std::vector<Soma> somas = {
      {"vBC", icms("vBC"), {"531", "Rejeição: Total da BC ICMS difere do somatório dos itens"}},
      {"vICMS", icms("vICMS"), {"532", "Rejeição: Total do ICMS difere do somatório dos itens"}},
      {"vFCP", icms("vFCP"), {"861", "Rejeição: Total do FCP difere do somatório dos itens"}},
      {"vBCST",
       icms("vBCST"),
       {"533", "Rejeição: Total da BC ICMS-ST difere do somatório dos itens"}},
      {"vST", icms("vICMSST"), {"534", "Rejeição: Total do ICMS-ST difere do somatório dos itens"}},
      {"vProd",
       [](pugi::xml_node det) {
         const pugi::xml_node p = det.child("prod");
         return Texto(p, "indTot") == "0" ? 0.0 : Numero(p, "vProd");
       },
       {"564", "Rejeição: Total do Produto / Serviço difere do somatório dos itens"}},
      {"vFrete", prod("vFrete"), {"535", "Rejeição: Total do Frete difere do somatório dos itens"}},
      {"vSeg", prod("vSeg"), {"536", "Rejeição: Total do Seguro difere do somatório dos itens"}},
      {"vDesc",
       prod("vDesc"),
       {"537", "Rejeição: Total do Desconto difere do somatório dos itens"}},
      {"vIPI",
       [](pugi::xml_node det) {
         return Numero(det.child("imposto").child("IPI").child("IPITrib"), "vIPI");
       },
       {"538", "Rejeição: Total do IPI difere do somatório dos itens"}},
      {"vPIS",
       imposto("PIS", "vPIS"),
       {"602", "Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"}},
      {"vCOFINS",
       imposto("COFINS", "vCOFINS"),
       {"603", "Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"}},
      {"vOutro",
       prod("vOutro"),
       {"604", "Rejeição: Total do vOutro difere do somatório dos itens"}},
  };
  for (const Soma& s : somas) {
    double soma = 0;
    for (pugi::xml_node det : inf.children("det")) soma += s.Item(det);
    if (Difere(soma, Numero(tot, s.Total))) return falha(s.Erro);
  }

  // The note's value is the products less the discount and the relieved ICMS its items deduct
  // (all of it but an item's declared not to), plus the ST, freight, insurance, other expenses,
  // import tax and IPI.
  double deduzido = 0;
  for (pugi::xml_node det : inf.children("det")) {
    const pugi::xml_node g = Grupo(det.child("imposto"), "ICMS");
    if (Texto(g, "indDeduzDeson") != "0") deduzido += Numero(g, "vICMSDeson");
  }
  const double vNF = Numero(tot, "vProd") - Numero(tot, "vDesc") - deduzido + Numero(tot, "vST") +
                     Numero(tot, "vFCPST") + Numero(tot, "vFrete") + Numero(tot, "vSeg") +
                     Numero(tot, "vOutro") + Numero(tot, "vII") + Numero(tot, "vIPI") +
                     Numero(tot, "vIPIDevol");
  if (Difere(vNF, Numero(tot, "vNF")))
    return falha({"610",
                  "Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total "
                  "da NF."});
  cStat.clear();
  return {};
}

std::string DataHoraAutoridade(const std::string& data) {
  return data.size() >= 19 ? data.substr(6, 4) + "-" + data.substr(3, 2) + "-" + data.substr(0, 2) +
                                 "T" + data.substr(11, 8) + "-03:00"
                           : Agora("%Y-%m-%dT%H:%M:%S-03:00");
}

std::string Protocolo(const std::string& cUF, const std::string& ano, long sequencial) {
  return "1" + cUF + ano + Zeros(std::to_string(sequencial % 10000000000L), 10);
}

std::string ProtocoloAgora(const std::string& chave, long sequencial) {
  return Protocolo(chave.substr(0, 2), Agora("%y"), sequencial);
}

std::string NfeProc(const std::string& nfe, const std::string& chave, const std::string& protocolo,
                    const std::string& recebimento, bool denegada) {
  pugi::xml_document doc;
  std::string ambiente = "2";
  if (doc.load_string(nfe.c_str())) {
    const std::string tpAmb =
        doc.child("NFe").child("infNFe").child("ide").child("tpAmb").child_value();
    if (!tpAmb.empty()) ambiente = tpAmb;
  }
  const std::string digest = doc.child("NFe")
                                 .child("Signature")
                                 .child("SignedInfo")
                                 .child("Reference")
                                 .child("DigestValue")
                                 .child_value();
  return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe +
         "<protNFe versao=\"4.00\"><infProt><tpAmb>" + ambiente +
         "</tpAmb><verAplic>KAPRO-LOCAL</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" +
         recebimento + "</dhRecbto><nProt>" + protocolo + "</nProt>" +
         (digest.empty() ? std::string() : "<digVal>" + digest + "</digVal>") +
         (denegada ? "<cStat>302</cStat><xMotivo>Uso Denegado: Irregularidade fiscal do "
                     "destinatário</xMotivo>"
                   : "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>") +
         "</infProt></protNFe></nfeProc>";
}

}  // namespace kapro::edoc::local
