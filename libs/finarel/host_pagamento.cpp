/*
 * Runs payment files through the same writers and readers as the forms, gathering messages in a
 * vector and handing them to the caller only at the end. Sending loads the stored run, finds the
 * writer by the name its account holds and calls it; reading picks a reader by bank and fills a
 * form object. Both return 0 or 1.
 */
#include "libs/finarel/host_pagamento.h"

#include <string>
#include <vector>

#include "framework/app/U_Datamodule_Library.h"
#include "payments/remittance/form_envio.h"
#include "payments/remittance/relatorio_log_remessa.h"
#include "payments/returns/retorno_pagamento.h"
#include "platform/ui/modal.h"

int Ex_Host_EnviaPagamento(double sequencialPagamento, const char* pasta, LinhaPagamentoHost linha,
                           void* contexto) {
  using namespace kapro;
  std::vector<std::string> mensagens;
  bool gerado = false;
  std::string arquivo;
  try {
    EnvioPagamento envio =
        CarregaEnvioPagamento(DataModule_Library->Database1, sequencialPagamento);
    // Overrides the folder only in the loaded copy, and before the writer runs; an empty pasta
    // leaves the account's own.
    if (pasta && *pasta && envio.Q_Parametro)
      (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = std::string(pasta);
    SenhaPagamento senha = SenhaConfirmada(mensagens);
    // The printed problem report goes through the preview too, which a host without a display
    // closes as it opens.
    senha.RelatorioLog = [texto = senha.RelatorioLog](db::Connection& base,
                                                      const RegistroConsulta& pagamento) {
      // The earlier report handler, captured before being replaced, still runs first.
      texto(base, pagamento);
      ui::ModalRunner janelas;
      janelas.SetFallback([](QWidget* janela) { ui::CloseWindow(janela); });
      MostraRelatorioLogRemessa(base, pagamento);
    };
    // The writer the account names; none, or one Finarel lacks, is refused before anything runs.
    const std::string nome =
        envio.Q_Parametro ? envio.Q_Parametro->at("REMESSA_PAGAMENTO_ELETRONICO").AsString() : "";
    EscritorPagamento escritor = nullptr;
    try {
      escritor = FindExportAs<EscritorPagamento>(nome);
    } catch (const ErroCarregandoDll&) {
      throw Exception("Finarel não tem a rotina de pagamento eletrônico \"" + nome +
                      "\" da conta do pagamento");
    }
    // The writer takes the address of a pointer, hence this local one.
    EnvioPagamento* formulario = &envio;
    escritor(&formulario, &senha);
    // A failure left in senha is thrown again so that the catches below treat it like any other;
    // EAbort adds no message.
    if (senha.Falha) std::rethrow_exception(senha.Falha);
    gerado = true;
    arquivo = senha.ArquivoGerado;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    mensagens.push_back(e.what());
  }
  for (const std::string& m : mensagens) linha(m.c_str(), contexto);
  if (!gerado) return 1;
  linha(arquivo.c_str(), contexto);
  return 0;
}

int Ex_Host_RetornoPagamento(const char* arquivo, const char* banco, LinhaPagamentoHost linha,
                             void* contexto) {
  using namespace kapro;
  std::vector<std::string> mensagens;
  ProcessarRetornoForm form;
  form.EditArquivo = arquivo;
  form.Aviso = [&mensagens](const std::string& texto) { mensagens.push_back(texto); };
  db::Connection& base = DataModule_Library->Database1;
  form.ConsultaItemPagamento = ConsultaItemPagamentoBase(base);
  try {
    const auto leitor = LeitorDoBanco(banco, arquivo);
    leitor(base, form);
  } catch (const EAbort&) {
    // An abort adds no text of its own but still gives 1.
    form.Falha = std::current_exception();
  } catch (const std::exception& e) {
    form.Falha = std::current_exception();
    mensagens.push_back(e.what());
  }
  // After a failure, rows already read are not handed out.
  if (form.Falha) {
    for (const std::string& m : mensagens) linha(m.c_str(), contexto);
    return 1;
  }
  for (const LinhaRetorno& r : form.DadosRetorno) linha(LinhaTabulada(r).c_str(), contexto);
  return 0;
}
