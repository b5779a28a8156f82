#include "collection/frame/utilitarios.h"

namespace kapro {

bool ExisteHomologacaoBoleto(db::Connection& conn, double SequencialContaCorrente,
                             double IdEspecieCobranca) {
  auto st = conn.Prepare(
      "SELECT hb.versao_patch, NVL(hb.homologado, 0) homologado, hb.chave_remessa_retorno "
      "FROM KAPRO_FIN.HOMOLOGACAO_BOLETO hb "
      "WHERE hb.id_especie_cobranca = :id_especie_cobranca "
      "AND hb.sequencial_conta_corrente = :sequencial_conta_corrente");
  st->SetParam("id_especie_cobranca", Variant(IdEspecieCobranca));
  st->SetParam("sequencial_conta_corrente", Variant(SequencialContaCorrente));
  st->Execute();
  const bool existe = st->Next();
  st->Close();
  return existe;
}

namespace {
bool Branco(unsigned char c) {
  return c <= ' ';
}
}  // namespace

std::vector<std::string> QuebraTextoLista(char Separador, std::string_view Texto) {
  std::vector<std::string> lista;
  if (Texto.find(Separador) == std::string_view::npos) {
    lista.emplace_back(Texto);
    return lista;
  }
  std::string_view resto = Texto;
  for (size_t pos = resto.find(Separador); pos != std::string_view::npos;
       pos = resto.find(Separador)) {
    std::string_view parte = resto.substr(0, pos + 1);
    resto.remove_prefix(pos + 1);
    while (!parte.empty() && Branco(static_cast<unsigned char>(parte.front()))) {
      parte.remove_prefix(1);
    }
    while (!parte.empty() && Branco(static_cast<unsigned char>(parte.back()))) {
      parte.remove_suffix(1);
    }
    std::string limpa;
    for (char c : parte) {
      if (c != '*') limpa += c;
    }
    if (!limpa.empty()) lista.push_back(std::move(limpa));
  }
  if (!resto.empty()) lista.emplace_back(resto);
  return lista;
}

}  // namespace kapro
