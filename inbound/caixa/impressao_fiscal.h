#pragma once
// The printed documents of stored XML (the DANFE of an NF-e, the DACTE of a CT-e) as PDF files,
// made by the fiscal-document components, and the ZIP archive several of them are packed into.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kapro::entrada::caixa {

class IImpressaoFiscal {
 public:
  virtual ~IImpressaoFiscal() = default;
  // The NF-e component's folder of print templates (ends with a separator).
  virtual std::string DiretorioTemplates() = 0;
  // NF-e: the DANFE of `xml` written to `pdf` with the template `modelo`.
  virtual void ExportarDanfe(const std::string& lote, const std::string& xml, bool outroCnpj,
                             const std::string& pdf, int formato, const std::string& modelo) = 0;
  // CT-e: the DACTE of `xml` written to `pdf`.
  virtual void ExportarDACTEParaPDF(const std::string& xml, const std::string& modelo,
                                    bool formatado, const std::string& pdf) = 0;
};

// criarNFe / criarCTe for the prints, by company.
using FabricaImpressao = std::function<std::unique_ptr<IImpressaoFiscal>(double empresa)>;
// The factory of this installation: raises that the components are not available.
FabricaImpressao ImpressaoIndisponivel();

// A ZIP archive written file by file (deflate); an existing file of the name is replaced.
class TArquivoZip {
 public:
  explicit TArquivoZip(const std::string& caminho);
  ~TArquivoZip();
  TArquivoZip(const TArquivoZip&) = delete;
  TArquivoZip& operator=(const TArquivoZip&) = delete;
  // The file's contents under `nome` (a name without folder).
  void Adiciona(const std::string& arquivo, const std::string& nome);
  // Writes the directory and closes the archive; later calls do nothing.
  void Fecha();

 private:
  struct Entrada {
    std::string Nome;
    uint32_t Crc = 0, Compactado = 0, Tamanho = 0, Posicao = 0;
  };
  std::ofstream saida_;
  std::vector<Entrada> entradas_;
  bool fechado_ = false;
};

}  // namespace kapro::entrada::caixa
