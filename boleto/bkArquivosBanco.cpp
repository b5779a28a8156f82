#include "boleto/bkArquivosBanco.h"

#include "framework/core/exceptions.h"

namespace kapro {

std::string ComandoDeRemessa(std::span<const CodigoArquivo> comandos, const TbkTitulo& t) {
  for (const auto& c : comandos) {
    if (c.membro == t.TipoOcorrencia) return std::to_string(c.codigo);
  }
  throw Exception("Ocorrência inválida em remessa - Nosso número: " + t.NossoNumero +
                  " / Seu número: " + t.SeuNumero);
}

std::string CodigoDoMembro(std::span<const CodigoArquivo> tabela, int membro,
                           std::string_view outro) {
  for (const auto& c : tabela) {
    if (c.membro == membro) return std::to_string(c.codigo);
  }
  return std::string(outro);
}

int MembroDoCodigo(std::span<const CodigoArquivo> tabela, std::string_view codigo, int outro) {
  const int64_t n = LerInteiro(codigo);
  for (const auto& c : tabela) {
    if (c.codigo == n) return c.membro;
  }
  return outro;
}

void ExigirRetorno(const std::vector<std::string>& retorno) {
  if (retorno.empty()) throw Exception("O retorno está vazio. Não há dados para processar");
}

std::string CodigosInscricao::De(TTipoInscricao t) const {
  return t == tiPessoaFisica ? fisica : t == tiPessoaJuridica ? juridica : outro;
}

TTipoInscricao CodigosInscricao::Lida(std::string_view codigo) const {
  return codigo == fisica ? tiPessoaFisica : codigo == juridica ? tiPessoaJuridica : tiOutro;
}

void ValoresSacado(const TbkPessoa& sacado, const CodigosInscricao& codigos, ValoresCnab& v) {
  const TbkEndereco& e = sacado.Endereco;
  v["inscricaoSacado"] = codigos.De(sacado.TipoInscricao);
  v["cpfSacado"] = sacado.NumeroCPFCGC;
  v["nomeSacado"] = sacado.Nome;
  v["endereco"] = e.Rua + " " + e.Numero + " " + e.Complemento;
  v["bairro"] = e.Bairro;
  v["cep"] = e.CEP.str();
  v["cidade"] = e.Cidade;
  v["estado"] = e.Estado.str();
}

}  // namespace kapro
