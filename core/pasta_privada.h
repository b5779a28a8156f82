#pragma once
// Scratch files of the user: a folder only the user can enter, inside the system's temporary
// folder, which another local user cannot plant a link or a file in.
#include <string>

namespace kapro {

// The user's private scratch folder, the temporary folder ($TMPDIR) + "kapro-" + the user's
// id, ending with "/". Created with mode 0700; one that is a link, is not a folder, is not the
// user's own or is open to others raises Exception, and is never used.
std::string PastaTemporariaPrivada();

// `pasta` (its parents created as needed) made with mode 0700 when it is missing; then, as
// above, it must be a real folder of the user's own closed to others, or Exception is raised.
void GarantePastaPrivada(const std::string& pasta);

// Writes `bytes` as a new file (created exclusively, mode 0600) named `nome` + "-N" + extension
// in the folder, which GarantePastaPrivada checks first. Returns the path.
std::string GravaArquivoPrivado(const std::string& pasta, const std::string& nome,
                                const std::string& extensao, const std::string& bytes);

}  // namespace kapro
