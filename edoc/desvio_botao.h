#pragma once
// The shared buttons of the managers' forms sent to a document kind's operation while its tab
// is in use.
#include <functional>
#include <utility>

#include "platform/ui/controls.h"

namespace kapro {

// `operacao` while `ativa` says so, else what the button did.
inline void DesviaBotao(ui::Button* botao, std::function<bool()> ativa,
                        std::function<void()> operacao) {
  std::function<void()> antes = botao->OnClick;
  botao->OnClick = [antes = std::move(antes), ativa = std::move(ativa),
                    operacao = std::move(operacao)] {
    if (ativa())
      operacao();
    else if (antes)
      antes();
  };
}

}  // namespace kapro
