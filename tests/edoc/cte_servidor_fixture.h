#pragma once
// The server-mode manager's CT-e tab over the demo's CT-e 7301-7305 (list key 15,
// database/demo/demo_edoc_cte_servidor.sql) against a local e-document server, with the dialogs
// recorded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edoc/U_eDoc.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {

class CTeServidorFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  CTeServidorFixture();
  // Marks exactly these CT-e of the listing (the CT-e tab's unless another is given).
  void Marca(const std::vector<int>& ids, data::Query* lista = nullptr);
  // The CT-e marked in the listing, in its order.
  std::vector<int> Marcadas();
  // The log has a line holding `texto` in colour `cor`.
  bool LogTem(const std::string& texto, int cor);
  // Runs `operacao` with the question answered yes and the cancellation dialog confirmed with
  // `justificativa`.
  void CancelaConfirmado(const std::string& justificativa, const std::function<void()>& operacao);
  // The requests the server received at `caminho`.
  std::vector<edoc::ServidorEdocLocal::Pedido> Pedidos(const std::string& caminho);

  BaseEdoc base;
  edoc::ServidorEdocLocal servidor;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> tela;
};

}  // namespace kapro::teste
