/*
 * Provides a printing factory that refuses with a message, and a small ZIP writer. TArquivoZip
 * works as a stream: Adiciona compresses one file, writes it at once and notes its checksum, sizes
 * and offset in `entradas_`. Fecha turns those notes into the central directory at the end of the
 * archive, so files have to be added before it is called.
 */
#include "inbound/caixa/impressao_fiscal.h"

#include <zlib.h>

#include <iterator>

#include "core/exceptions.h"

namespace kapro::entrada::caixa {

// Getting the factory succeeds; the exception comes only when it is called to create a printer, so
// an installation without the components fails at that point and not earlier.
FabricaImpressao ImpressaoIndisponivel() {
  return [](double) -> std::unique_ptr<IImpressaoFiscal> {
    throw Exception(
        "Os componentes de documentos fiscais não estão disponíveis nesta instalação: o DANFE "
        "e o DACTE não podem ser gerados.");
  };
}

namespace {

// ZIP stores numbers with the low byte first: 0x1234 is written as 34 12. Shifting byte by byte
// gives this on every processor.
void Escreve16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Escreve32(std::string& b, uint32_t v) {
  Escreve16(b, v & 0xFFFF);
  Escreve16(b, v >> 16);
}

}  // namespace

TArquivoZip::TArquivoZip(const std::string& caminho)
    : saida_(caminho, std::ios::binary | std::ios::trunc) {
  if (!saida_) throw Exception("Não foi possível criar o arquivo " + caminho);
}

// An exception leaving a destructor would end the program, so a failure is swallowed here. A
// caller that needs to know whether the archive is complete has to call Fecha itself.
TArquivoZip::~TArquivoZip() {
  try {
    Fecha();
  } catch (...) {
  }
}

// The file is read and compressed in memory before anything is written, because the entry's header
// precedes the data and already contains the checksum and both sizes.
void TArquivoZip::Adiciona(const std::string& arquivo, const std::string& nome) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw Exception("Não foi possível ler o arquivo " + arquivo);
  const std::string dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Raw deflate, as the archive's method 8 stores it.
  z_stream z{};
  // The negative window size makes zlib leave out its own header and trailer, which a ZIP entry
  // must not contain.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw Exception("Falha ao compactar " + nome);
  // deflateBound gives the largest size the result can have, so one deflate call with Z_FINISH is
  // enough. The buffer is cut to the real length afterwards.
  std::string compactado(deflateBound(&z, dados.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  z.avail_in = static_cast<uInt>(dados.size());
  z.next_out = reinterpret_cast<Bytef*>(compactado.data());
  z.avail_out = static_cast<uInt>(compactado.size());
  const int r = deflate(&z, Z_FINISH);
  compactado.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw Exception("Falha ao compactar " + nome);
  Entrada e;
  e.Nome = nome;
  e.Crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(dados.data()), static_cast<uInt>(dados.size())));
  e.Compactado = static_cast<uint32_t>(compactado.size());
  e.Tamanho = static_cast<uint32_t>(dados.size());
  // Taken before the header is written, as the directory must point to the header. If the first
  // entry has a 10-character name and 100 compressed bytes, it takes 30 + 10 + 100 bytes and the
  // second starts at 140.
  e.Posicao = static_cast<uint32_t>(saida_.tellp());
  std::string h;
  Escreve32(h, 0x04034b50);
  Escreve16(h, 20);    // version needed
  Escreve16(h, 0);     // flags
  Escreve16(h, 8);     // deflate
  Escreve16(h, 0);     // time
  Escreve16(h, 0x21);  // date: 1980-01-01
  Escreve32(h, e.Crc);
  Escreve32(h, e.Compactado);
  Escreve32(h, e.Tamanho);
  Escreve16(h, static_cast<uint32_t>(nome.size()));
  Escreve16(h, 0);
  h += nome;
  saida_.write(h.data(), static_cast<std::streamsize>(h.size()));
  saida_.write(compactado.data(), static_cast<std::streamsize>(compactado.size()));
  if (!saida_) throw Exception("Não foi possível gravar o arquivo compactado");
  // Noted only after the write succeeded, so the directory does not list an entry that failed.
  entradas_.push_back(std::move(e));
}

void TArquivoZip::Fecha() {
  if (fechado_) return;
  // Set before the work, so that the destructor does not try again after a Fecha that raised.
  fechado_ = true;
  const uint32_t inicio = static_cast<uint32_t>(saida_.tellp());
  std::string d;
  for (const Entrada& e : entradas_) {
    Escreve32(d, 0x02014b50);
    Escreve16(d, 20);  // made by
    Escreve16(d, 20);  // needed
    Escreve16(d, 0);
    Escreve16(d, 8);
    Escreve16(d, 0);
    Escreve16(d, 0x21);
    Escreve32(d, e.Crc);
    Escreve32(d, e.Compactado);
    Escreve32(d, e.Tamanho);
    Escreve16(d, static_cast<uint32_t>(e.Nome.size()));
    Escreve16(d, 0);  // extra
    Escreve16(d, 0);  // comment
    Escreve16(d, 0);  // disk
    Escreve16(d, 0);  // internal attributes
    Escreve32(d, 0);  // external attributes
    Escreve32(d, e.Posicao);
    d += e.Nome;
  }
  // The size has to be taken here, since the end record is appended to the same buffer and must
  // not be counted.
  const uint32_t diretorio = static_cast<uint32_t>(d.size());
  Escreve32(d, 0x06054b50);
  Escreve16(d, 0);
  Escreve16(d, 0);
  Escreve16(d, static_cast<uint32_t>(entradas_.size()));
  Escreve16(d, static_cast<uint32_t>(entradas_.size()));
  Escreve32(d, diretorio);
  Escreve32(d, inicio);
  Escreve16(d, 0);
  saida_.write(d.data(), static_cast<std::streamsize>(d.size()));
  saida_.close();
  // Checked after close, because buffered data may only reach the disk then and a full disk would
  // otherwise go unnoticed.
  if (!saida_) throw Exception("Não foi possível gravar o arquivo compactado");
}

}  // namespace kapro::entrada::caixa
