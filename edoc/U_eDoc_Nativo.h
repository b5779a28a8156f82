#pragma once
// TF_eDoc_Nativo: the native-mode manager stands here as a small window that says the in-process
// fiscal components are not available; it holds what its caller hands over.
#include <memory>

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/componente_fiscal.h"
#include "framework/forms/C_Global_Form7.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_eDoc_Nativo : public TCF_Global_Form7, public IImplementsEdoc {
 public:
  TF_eDoc_Nativo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_eDoc_Nativo() override;

  void parametroControleDataFaturamento(int, const std::string&, int) override {}
  void gerenciarRomaneio() override { Mostra("dos romaneios"); }
  void gerenciarCTe() override { Mostra("dos CT-e"); }
  void gerenciarMDFe() override { Mostra("dos MDF-e"); }
  void gerenciarViagem() override { Mostra("das viagens"); }
  void gerenciarNFSe(int) override { Mostra("das NFS-e"); }
  void gerenciarOrdemCompra(int) override { Mostra("da ordem de compra"); }
  TNFe gerenciarNFe(int id) override;
  void fncSetIdentificador(const std::string& p) override { vIdentificador = p; }
  void fncSetEmitenteCTe(double) override {}
  data::Query& selecionarNFe() override { return Q_NFeSelecionada; }
  data::Query& selecionarCTe() override { return Q_NFeSelecionada; }

  // The fiscal components, configured by the factory.
  std::unique_ptr<edoc::TspdNFe> spdNFe = std::make_unique<edoc::TspdNFe>();
  std::unique_ptr<edoc::TspdCTe> spdCTe = std::make_unique<edoc::TspdCTe>();
  std::unique_ptr<edoc::TspdMDFe> spdMDFe = std::make_unique<edoc::TspdMDFe>();

  ui::Label* lblAviso;
  data::Query Q_NFeSelecionada;
  std::string vIdentificador;

 private:
  void Mostra(const std::string& documentos);
};

extern TF_eDoc_Nativo* F_eDoc_Nativo;

}  // namespace kapro
