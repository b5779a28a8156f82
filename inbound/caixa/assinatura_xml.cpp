#include "inbound/caixa/assinatura_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>

namespace kapro::entrada::caixa {

namespace {

// libxml2 and xmlsec are set up once per process and stay up while it lives.
bool Inicia() {
  static const bool ok = [] {
    xmlInitParser();
    if (xmlSecInit() < 0) return false;
    // Failures are reported through the result, not printed.
    xmlSecErrorsDefaultCallbackEnableOutput(0);
    if (xmlSecCheckVersion() != 1) return false;
    if (xmlSecCryptoAppInit(nullptr) < 0) return false;
    return xmlSecCryptoInit() >= 0;
  }();
  return ok;
}

// Every Id attribute becomes an XML ID, so that the reference "#NFe..." finds its element.
void RegistraIds(xmlDocPtr doc, xmlNodePtr no) {
  for (xmlNodePtr n = no; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (xmlAttrPtr a = xmlHasProp(n, BAD_CAST "Id")) {
      xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
      if (v && !xmlGetID(doc, v)) xmlAddID(nullptr, doc, v, a);
      xmlFree(v);
    }
    RegistraIds(doc, n->children);
  }
}

}  // namespace

bool VerificaAssinatura(const std::string& xml, std::string& motivo) {
  static std::mutex trava;
  const std::lock_guard<std::mutex> guarda(trava);
  if (!Inicia()) {
    motivo = "biblioteca de assinatura XML indisponível";
    return false;
  }
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc || !xmlDocGetRootElement(doc.get())) {
    motivo = "XML mal formado";
    return false;
  }
  RegistraIds(doc.get(), xmlDocGetRootElement(doc.get()));
  xmlNodePtr assinatura =
      xmlSecFindNode(xmlDocGetRootElement(doc.get()), xmlSecNodeSignature, xmlSecDSigNs);
  if (!assinatura) {
    motivo = "documento sem assinatura";
    return false;
  }
  std::unique_ptr<xmlSecKeysMngr, decltype(&xmlSecKeysMngrDestroy)> chaves(xmlSecKeysMngrCreate(),
                                                                           xmlSecKeysMngrDestroy);
  if (!chaves || xmlSecCryptoAppDefaultKeysMngrInit(chaves.get()) < 0) {
    motivo = "falha ao preparar as chaves";
    return false;
  }
  std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> ctx(
      xmlSecDSigCtxCreate(chaves.get()), xmlSecDSigCtxDestroy);
  if (!ctx) {
    motivo = "falha ao preparar a verificação";
    return false;
  }
  // The key comes from the document's own certificate, taken without chain validation.
  ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
  // Only same-document references: no URI may make the verifier read a file or the network.
  ctx->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
  if (xmlSecDSigCtxVerify(ctx.get(), assinatura) < 0) {
    motivo = "assinatura ilegível";
    return false;
  }
  if (ctx->status != xmlSecDSigStatusSucceeded) {
    motivo = "assinatura ou resumo não confere";
    return false;
  }
  motivo.clear();
  return true;
}

}  // namespace kapro::entrada::caixa
