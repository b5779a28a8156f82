/*
 * Holds a fixed table of grid styles and paints a grid from it. A style sheet stores style numbers
 * rather than styles; AplicaFolhaEstilos resolves them through EstiloRepositorio and turns them
 * into a font, a palette, a header style sheet and a row height. Both sheets are built on first
 * use and then shared by reference.
 */
#include "framework/forms/estilos_grade.h"

#include <QFont>
#include <QHeaderView>
#include <array>

#include "platform/ui/grid.h"

namespace kapro {

namespace {

// These stand before kEstilos because objects of one source file are initialised in order of
// definition, and the table copies them.
const QColor kBranco(Qt::white), kPreto(Qt::black), kFace(0xD4, 0xD0, 0xC8),
    kAzul(0x0A, 0x24, 0x6A), kCinza(0x80, 0x80, 0x80), kAzulGrupo(0x3A, 0x6E, 0xA5);

EstiloGrade Verdana(QColor fundo, QColor texto) {
  return {"Verdana", 11, fundo, texto};
}
EstiloGrade Tahoma(QColor fundo, QColor texto) {
  return {"Tahoma", 13, fundo, texto};
}

// Sheets refer to styles by position, so an entry inserted in the middle would shift the number of
// each later one.
const std::array<EstiloGrade, 23> kEstilos{
    Verdana(kBranco, kPreto),                     // 1
    Verdana(QColor(0xF1, 0xF0, 0xED), kPreto),    // 2
    Verdana(kBranco, kPreto),                     // 3
    Verdana(kFace, kPreto),                       // 4
    Verdana(kCinza, kFace),                       // 5
    Verdana(kAzulGrupo, kBranco),                 // 6
    Verdana(QColor(0xDE, 0xDE, 0xBC), QColor()),  // 7
    Verdana(kAzul, kBranco),                      // 8
    Verdana(kFace, kPreto),                       // 9
    Verdana(kBranco, kAzul),                      // 10
    Verdana(kAzul, kBranco),                      // 11
    Tahoma(kFace, kPreto),                        // 12
    Tahoma(kBranco, kPreto),                      // 13
    EstiloGrade{"", 0, kFace, kPreto},            // 14
    EstiloGrade{"", 0, kBranco, kPreto},          // 15
    Tahoma(kFace, kPreto),                        // 16
    Tahoma(kCinza, kFace),                        // 17
    Tahoma(kAzulGrupo, kBranco),                  // 18
    Tahoma(kFace, kPreto),                        // 19
    Tahoma(kAzul, kBranco),                       // 20
    Tahoma(kFace, kPreto),                        // 21
    Tahoma(kBranco, kAzul),                       // 22
    Tahoma(kAzul, kBranco),                       // 23
};

QString Cor(const QColor& c) {
  return c.name();
}

}  // namespace

// Numbers start at 1, so 1 reads index 0 and 23 reads index 22. For 0 the index wraps to a huge
// size_t and at() throws std::out_of_range, as it does for 24; a sheet's CabecalhoBanda of 0
// therefore has to be tested before a lookup.
const EstiloGrade& EstiloRepositorio(int numero) {
  return kEstilos.at(size_t(numero - 1));
}

const FolhaEstilos& FolhaDefault() {
  // The values follow the field order of FolhaEstilos: Selecao is 11, Cabecalho is 7 and the
  // closing 0 is CabecalhoBanda.
  static const FolhaEstilos folha{"Default", "Windows Standard", 1, 2, 3, 8, 11, 4, 5, 6, 7, 9, 10,
                                  0};
  return folha;
}

const FolhaEstilos& FolhaDefault2() {
  static const FolhaEstilos folha{"Default2", "Windows Standard", 1, 2, 3, 8, 11, 4, 5, 6, 7, 9, 10,
                                  12};
  return folha;
}

void AplicaFolhaEstilos(ui::DBGrid& grade, const FolhaEstilos& folha) {
  const EstiloGrade& conteudo = EstiloRepositorio(folha.Conteudo);
  const EstiloGrade& pares = EstiloRepositorio(folha.LinhasPares);
  const EstiloGrade& impares = EstiloRepositorio(folha.LinhasImpares);
  const EstiloGrade& selecao = EstiloRepositorio(folha.Selecao);
  const EstiloGrade& cabecalho = EstiloRepositorio(folha.Cabecalho);
  QFont fonte(QString::fromStdString(conteudo.Fonte));
  // Conteudo has to name a style with a font height, since QFont does not accept a pixel size of
  // 0, which styles 14 and 15 carry.
  fonte.setPixelSize(conteudo.AlturaFonte);
  grade.setFont(fonte);
  // The first row is row 0, an even row.
  QPalette paleta = grade.palette();
  // With the "Default" sheet row 0 gets the background of style 2 and row 1 that of style 3, while
  // the text colour of both comes from style 1.
  paleta.setColor(QPalette::Base, pares.Fundo);
  paleta.setColor(QPalette::AlternateBase, impares.Fundo);
  paleta.setColor(QPalette::Text, conteudo.Texto);
  paleta.setColor(QPalette::Highlight, selecao.Fundo);
  paleta.setColor(QPalette::HighlightedText, selecao.Texto);
  grade.setPalette(paleta);
  grade.setAlternatingRowColors(true);
  grade.horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: " + Cor(cabecalho.Fundo) +
      "; border: 1px solid #808080; padding: 2px; }");
  // Measured after setFont so that the rows fit the new font: a font height of 14 gives rows of 22
  // pixels.
  grade.verticalHeader()->setDefaultSectionSize(grade.fontMetrics().height() + 8);
}

}  // namespace kapro
