/*
 * Creates and checks folders reserved for the current user and writes new files in them. Both
 * public routes, the temporary folder and the file writer, pass through GarantePastaPrivada before
 * using a folder. Failures are raised as Exception.
 */
#include "core/pasta_privada.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/exceptions.h"

namespace kapro {

std::string PastaTemporariaPrivada() {
  std::error_code erro;
  const std::filesystem::path raiz = std::filesystem::temp_directory_path(erro);
  if (erro) throw Exception("A pasta temporária do sistema não está disponível: " + erro.message());
  const std::string pasta = (raiz / ("kapro-" + std::to_string(::geteuid()))).string();
  GarantePastaPrivada(pasta);
  return pasta + "/";
}

void GarantePastaPrivada(const std::string& pasta) {
  // Trailing slashes are dropped because lstat on "link/" would follow the link instead of
  // examining it.
  std::string caminho = pasta;
  while (caminho.size() > 1 && caminho.back() == '/') caminho.pop_back();
  const std::filesystem::path pai = std::filesystem::path(caminho).parent_path();
  std::error_code erro;
  if (!pai.empty()) std::filesystem::create_directories(pai, erro);
  // An existing entry is accepted here only provisionally; the check below decides. Errors in
  // creating the parents surface here too, as mkdir then fails.
  if (::mkdir(caminho.c_str(), 0700) != 0 && errno != EEXIST)
    throw Exception("Não foi possível criar a pasta " + caminho);
  struct stat info {};
  // lstat does not follow links, so a link fails the folder test. The mask 077 refuses any
  // permission for group or others: 0700 passes, 0750 does not.
  if (::lstat(caminho.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
    throw Exception("A pasta " + caminho + " não é uma pasta particular do usuário.");
}

std::string GravaArquivoPrivado(const std::string& pasta, const std::string& nome,
                                const std::string& extensao, const std::string& bytes) {
  GarantePastaPrivada(pasta);
  for (int n = 1; n < 100000; ++n) {
    const std::string caminho = pasta + "/" + nome + "-" + std::to_string(n) + extensao;
    // O_EXCL makes creation fail if the name exists, so a taken "-1" leads to "-2" and no file is
    // overwritten.
    const int fd =
        ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw Exception("Não foi possível criar o arquivo " + caminho);
    }
    size_t escritos = 0;
    while (escritos < bytes.size()) {
      // write may accept fewer bytes than asked, so the loop continues from the count already
      // written; an interrupted call is repeated.
      const ssize_t r = ::write(fd, bytes.data() + escritos, bytes.size() - escritos);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        ::close(fd);
        ::unlink(caminho.c_str());
        throw Exception("Não foi possível gravar o arquivo " + caminho);
      }
      escritos += static_cast<size_t>(r);
    }
    // Some file systems report a write error only at close.
    if (::close(fd) != 0) throw Exception("Não foi possível gravar o arquivo " + caminho);
    return caminho;
  }
  throw Exception("Não foi possível criar um arquivo novo em " + pasta);
}

}  // namespace kapro
