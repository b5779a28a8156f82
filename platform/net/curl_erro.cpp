/*
 * Turns a libcurl result code into the text shown to the user, with a Portuguese sentence for the
 * listed codes and libcurl's own description for the others.
 */
#include "platform/net/curl_erro.h"

namespace kapro::net {

// The text is only the cause: Send puts the address in front of it. Send also deals with
// CURLE_FILESIZE_EXCEEDED before it gets here, so that code has no case.
std::string TextoErroCurl(CURLcode codigo) {
  switch (codigo) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "protocolo não suportado";
    case CURLE_URL_MALFORMAT:
      return "endereço mal formado";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "não foi possível resolver o nome do proxy";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "não foi possível resolver o nome do servidor";
    case CURLE_COULDNT_CONNECT:
      return "não foi possível conectar ao servidor";
    case CURLE_OPERATION_TIMEDOUT:
      return "tempo de espera esgotado";
    case CURLE_SSL_CONNECT_ERROR:
      return "falha na conexão segura (SSL/TLS)";
    // This one concerns the server's certificate; CURLE_SSL_CERTPROBLEM below concerns the
    // client's own.
    case CURLE_PEER_FAILED_VERIFICATION:
      return "o certificado do servidor não foi aceito";
    case CURLE_SSL_CERTPROBLEM:
      return "problema com o certificado do cliente";
    case CURLE_SSL_CACERT_BADFILE:
      return "não foi possível ler os certificados de autoridade";
    case CURLE_GOT_NOTHING:
      return "o servidor não enviou resposta";
    case CURLE_SEND_ERROR:
      return "falha ao enviar dados";
    case CURLE_RECV_ERROR:
      return "falha ao receber dados";
    case CURLE_LOGIN_DENIED:
      return "acesso negado: usuário ou senha inválidos";
    case CURLE_REMOTE_ACCESS_DENIED:
      return "acesso negado pelo servidor";
    case CURLE_TOO_MANY_REDIRECTS:
      return "redirecionamentos demais";
    case CURLE_ABORTED_BY_CALLBACK:
      return "transferência interrompida";
    // curl_easy_strerror returns a static string, which is copied into the result and must not be
    // freed.
    default:
      return curl_easy_strerror(codigo);
  }
}

}  // namespace kapro::net
