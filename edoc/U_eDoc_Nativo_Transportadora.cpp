// The native manager's carrier notice: each invoice of the selection that the message lists
// goes with its XML and its DANFE.
#include <QDir>

#include "core/textfile.h"
#include "edoc/U_eDoc_Nativo.h"
#include "framework/db/helpers.h"

namespace kapro {

void TF_eDoc_Nativo::anexarNotasTransportadora(double id, const std::vector<std::string>& chaves,
                                               data::DataSet& q) {
  const QDir temporario(QString::fromStdString(obterDiretorioTemporario()));
  const auto anexa = [this, id](const std::string& arquivo, const std::string& nome) {
    conn_.ExecSQL(
        "INSERT INTO KAPRO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, "
        "NOME_ARQUIVO) VALUES (:ID_ANEXO, :ID, :ANEXO, :NOME)",
        {Variant(ProximoSequencial(conn_, "KAPRO.SQ_NOTIFICACAO_ANEXO")), Variant(id),
         Variant(ReadFileBytes(arquivo)), Variant(nome)});
  };
  for (const std::string& chave : chaves) {
    if (chave.empty() || !q.Locate("CHAVE_ACESSO", {Variant(chave)}, {})) continue;
    const std::string xml = q.FieldByName("ARQUIVO_NFE").AsString();
    const std::string arquivoXml =
        temporario.filePath(QString::fromStdString(chave + ".xml")).toStdString();
    const std::string pdf =
        temporario.filePath(QString::fromStdString(chave + ".pdf")).toStdString();
    // The stored text is UTF-8, as its declaration says: written byte for byte.
    WriteFileBytes(arquivoXml, xml);
    spdNFe->ExportarDanfe("1", xml, caminhoRTM(q.FieldByName("CODIGO_EMPRESA").Value()), pdf);
    anexa(arquivoXml, chave + ".xml");
    anexa(pdf, chave + ".pdf");
  }
}

}  // namespace kapro
