#pragma once
// The grid styles of the library's style repository: 23 styles and the two style sheets
// "Default" (table views) and "Default2" (banded views), both captioned "Windows Standard".
#include <QColor>
#include <string>

namespace kapro {
namespace ui {
class DBGrid;
}

struct EstiloGrade {
  std::string Fonte;    // empty: the style sets no font
  int AlturaFonte = 0;  // pixels
  QColor Fundo, Texto;  // invalid: not set
};

// cxStyle1 to cxStyle23.
const EstiloGrade& EstiloRepositorio(int numero);

struct FolhaEstilos {
  std::string Nome, Legenda;
  int Conteudo, LinhasPares, LinhasImpares, Inativo, Selecao, Rodape, Grupo, CaixaGrupos, Cabecalho,
      Indicador, Previa;
  int CabecalhoBanda;  // 0: none (table views)
};

const FolhaEstilos& FolhaDefault();
const FolhaEstilos& FolhaDefault2();

// The grid paints its rows, selection and header with the sheet's styles.
void AplicaFolhaEstilos(ui::DBGrid& grade, const FolhaEstilos& folha);

}  // namespace kapro
