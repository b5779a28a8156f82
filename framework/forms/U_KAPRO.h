#pragma once
// Walks over a form's control tree: switching areas between editable and read-only,
// focusing a field on a hidden page, laying out tool-bar buttons.
#include <string>

class QWidget;

namespace kapro {
namespace ui {
class ToolBar;
}

void HabilitaControles(QWidget* container, bool habilita);
// Remembers in each control's Tag (the mark) which controls a disabling pass switched off, so
// that the enabling pass with the same mark switches on only those.
void HabilitaControlesPorTag(QWidget* container, bool habilita, int marca);
// modo 1: editable; 0: read-only.
void HabilitaEdicaoControles(QWidget* container, int modo);
void HabilitaEdicaoControle(QWidget* controle, int modo);
void HabilitaCampo(QWidget* controle, bool habilita);
// Shows the pages that hold the control and focuses it.
void FocaCampo(QWidget* controle);
// Places the visible controls left to right in the order of their Tag.
void OrganizaToolBar(ui::ToolBar* barra);
bool AcessoPermitido(const std::string& acao, const std::string& form);

}  // namespace kapro
