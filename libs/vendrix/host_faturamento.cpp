#include "libs/vendrix/host_faturamento.h"

#include <QPlainTextEdit>
#include <algorithm>
#include <span>
#include <string>

#include "billing/faturamento/U_Faturamento.h"
#include "core/format.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Erro.h"
#include "framework/app/saida_host.h"
#include "framework/app/usuario_confirma.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

namespace kapro {
namespace {

// What the desk tells the user once its billing committed.
const char* const kConcluido = "Processamento Concluído!";

// The rows of the query for the key, each after its tag, below a header naming the columns.
void Linhas(db::Connection& conn, const std::string& tag,
            std::initializer_list<std::string_view> rotulos, const std::string& sql,
            const Variant& chave, LinhaFaturamentoHost linha, void* contexto) {
  auto q = conn.Prepare(sql);
  q->SetParam("K", chave);
  q->Execute();
  for (bool primeira = true; q->Next(); primeira = false) {
    if (primeira) linha(0, CabecalhoSaida(tag, rotulos).c_str(), contexto);
    std::string texto = tag;
    for (int c = 0; c < q->ColumnCount(); ++c) texto += "\t" + CelulaSaida(*q, c);
    linha(0, texto.c_str(), contexto);
  }
}

// Billed already: none of the orders of the load list (and of the load lists it is master of)
// is left approved, and one of them is billed.
bool JaFaturado(db::Connection& conn, double romaneio) {
  auto q = conn.Prepare(
      "SELECT NVL(SUM(CASE WHEN P.SITUACAO = 'A' THEN 1 ELSE 0 END), 0), NVL(SUM(CASE WHEN "
      "P.SITUACAO = 'F' THEN 1 ELSE 0 END), 0) FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ROMANEIO "
      "RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO WHERE "
      "NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) = :R");
  q->SetParam("R", Variant(romaneio));
  q->Execute();
  return q->Next() && q->AsFloat(0) == 0 && q->AsFloat(1) > 0;
}

// Puts the desk on the load list's company and day and ticks it alone in the list of every
// state; false when the load list is not listed.
bool PoeNoRomaneio(TF_Faturamento& f, db::Connection& conn, double romaneio, double data) {
  auto r = conn.Prepare(
      "SELECT CODIGO_EMPRESA, DATA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R");
  r->SetParam("R", Variant(romaneio));
  r->Execute();
  if (!r->Next()) return false;
  const double empresa = r->AsFloat(0);
  const TDateTime dia = r->AsDateTime(1);
  r->Close();
  for (int i = 0; i < f.combo_empresas->count(); ++i) {
    f.combo_empresas->SetItemIndex(i);
    if (f.EmpresaCombo() == empresa) break;
  }
  f.combo_empresasCloseUp();
  // A company that ships by hand opens on the Expedição tab: the clerk goes to Faturamento.
  f.pgcPrincipal->SetActivePage(f.tbsFaturamento);
  if (data > 0) {
    const QString texto = QString::fromStdString(FormatDateTime("dd/mm/yyyy", TDateTime(data)));
    f.RadiveDateTimeEdit3->setText(texto);
    f.RadiveDateTimeEdit3_new->setText(texto);
  }
  // The period of the load list's own day.
  f.ComboPeriodo->SetItemIndex(6);
  f.ComboPeriodoCloseUp();
  const QString diaTexto = QString::fromStdString(FormatDateTime("dd/mm/yyyy", dia));
  f.DataInicial->setText(diaTexto);
  f.DataFinal->setText(diaTexto);
  for (ui::CheckBox* c : {f.cbPendentes, f.cbAptosFaturar, f.cbFaturados, f.cbAutorizados})
    c->setChecked(true);
  f.b_executaClick();
  if (!f.Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)})) return false;
  f.MarcaRomaneios(0);
  f.MarcaRomaneio(romaneio, true);
  return true;
}

}  // namespace
}  // namespace kapro

int Ex_Host_Faturar(const double* romaneios, int quantos, double data, LinhaFaturamentoHost linha,
                    void* contexto) {
  using namespace kapro;
  bool todos = quantos > 0;
  db::Connection& conn = DataModule_Library->Database1;
  for (double romaneio : std::span(romaneios, static_cast<size_t>(quantos > 0 ? quantos : 0))) {
    const std::string numero = FormatFloat("0", romaneio);
    const std::string jaFaturado = "Romaneio " + numero + " já faturado.";
    UsuarioConfirma usuario;
    // The desk's own word that its billing went through; the error form's text when it failed.
    bool faturado = false;
    std::string falha, erro;
    if (JaFaturado(conn, romaneio)) {
      falha = jaFaturado;
    } else {
      ui::ScopedDialogs escopo(usuario);
      ui::ModalRunner janelas;
      janelas.SetFallback([&erro](QWidget* janela) {
        if (F_Erro != nullptr && janela == F_Erro)
          erro = F_Erro->Memo1->toPlainText().toStdString();
        ui::CloseWindow(janela);
      });
      try {
        std::unique_ptr<TF_Faturamento> f(ui::CreateForm<TF_Faturamento>(conn));
        f->Show();
        if (!PoeNoRomaneio(*f, conn, romaneio, data)) {
          falha = "Romaneio " + numero + " não encontrado no Faturamento de Saída.";
        } else {
          ui::Guard([&] { f->b_faturar->Click(); });
          faturado = std::find(usuario.Mensagens.begin(), usuario.Mensagens.end(), kConcluido) !=
                     usuario.Mensagens.end();
        }
      } catch (const std::exception& e) {
        falha = e.what();
      }
    }
    for (const std::string& m : usuario.Mensagens) linha(1, m.c_str(), contexto);
    if (!faturado) {
      if (!erro.empty()) linha(2, erro.c_str(), contexto);
      // Another desk may have billed it meanwhile: its invoices are not this run's.
      if (falha.empty() && JaFaturado(conn, romaneio)) falha = jaFaturado;
      if (falha.empty() && erro.empty()) falha = "Romaneio " + numero + " não faturado.";
      if (!falha.empty()) linha(2, falha.c_str(), contexto);
      todos = false;
      continue;
    }
    Linhas(conn, "nota",
           {"sequencial", "número", "série", "pedido", "produtos", "desconto", "base ICMS", "ICMS",
            "ICMS ST", "IPI", "total"},
           "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.SERIE, NS.SEQUENCIAL_PEDIDO, "
           "NS.TOTAL_PRODUTOS, NVL(NS.DESCONTO, 0), NS.BASE_CALCULO_ICMS, NS.VALOR_ICMS, "
           "NS.VALOR_ICMS_SUBSTITUICAO, NS.VALOR_IPI, NS.VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA NS "
           "WHERE NS.SEQUENCIAL_ROMANEIO = :K ORDER BY NS.SEQUENCIAL_NOTA_SAIDA",
           Variant(romaneio), linha, contexto);
    Linhas(conn, "titulo", {"nota", "sequencial", "número", "vencimento", "valor"},
           "SELECT R.SEQUENCIAL_NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, "
           "T.DATA_VENCIMENTO, T.VALOR FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
           "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
           "T.SEQUENCIAL_TITULO_RECEBER JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA "
           "= R.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO = :K "
           "ORDER BY R.SEQUENCIAL_NOTA_SAIDA, T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER",
           Variant(romaneio), linha, contexto);
    linha(0, ("romaneio " + numero + " faturado").c_str(), contexto);
  }
  return todos ? 0 : 1;
}
