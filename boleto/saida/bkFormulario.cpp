/*
 * Builds the printable boleto form as data, four sections of positioned boxes in one of four
 * layouts, and divides the sections over pages. Small makers produce single boxes; one shared
 * routine draws the grid of three sections at each one's own heights, and a function per section
 * adds what belongs to it alone. A finished model per layout is kept and copies are handed out, so
 * callers can change boxes without touching the models. Boxes are found by name, where a suffix
 * tells the sections apart, and their order in the list is what the front and back operations
 * change. The order of the four sections is fixed and is relied on by the suffix table, the
 * copying and the paging.
 */
#include "boleto/saida/bkFormulario.h"

#include <algorithm>

#include "core/exceptions.h"

namespace kapro {

// Gives the first box of that name, or null when there is none. The pointer goes into the
// section's own list, so adding or reordering boxes makes it stale. Rules have an empty name and
// cannot be told apart this way.
CaixaBoleto* SecaoBoleto::Procurar(std::string_view n) {
  for (CaixaBoleto& c : caixas) {
    if (c.nome == n) return &c;
  }
  return nullptr;
}

const CaixaBoleto* SecaoBoleto::Procurar(std::string_view n) const {
  // The cast only lets both versions share one search, which changes nothing, and the result is
  // const again on return.
  return const_cast<SecaoBoleto*>(this)->Procurar(n);
}

// For boxes that must exist: a missing name raises with that name in the message. Several boxes
// exist only in some layouts or sections, and for those Procurar with a null test is the fitting
// call.
CaixaBoleto& SecaoBoleto::Caixa(std::string_view n) {
  CaixaBoleto* c = Procurar(n);
  if (c == nullptr) throw Exception("O formulário não tem o campo " + std::string(n));
  return *c;
}

void SecaoBoleto::TrazerParaFrente(std::string_view n) {
  auto it = std::find_if(caixas.begin(), caixas.end(), [&](const auto& c) { return c.nome == n; });
  // Moves the box to the end of the list and keeps the order of the others: A, B, C with A brought
  // forward becomes B, C, A. An unknown name changes nothing.
  if (it != caixas.end()) std::rotate(it, it + 1, caixas.end());
}

void SecaoBoleto::EnviarParaTras(std::string_view n) {
  auto it = std::find_if(caixas.begin(), caixas.end(), [&](const auto& c) { return c.nome == n; });
  // The reverse move: A, B, C with C sent back becomes C, A, B.
  if (it != caixas.end()) std::rotate(caixas.begin(), it, it + 1);
}

const char* SufixoSecao(int secao) {
  // Indexed by the section's position in the form: delivery slip, receipt, ficha de registro,
  // ficha de compensação. The receipt's boxes have no suffix. The index is not checked and must
  // lie between 0 and 3.
  static const char* const kSufixos[] = {"Entrega", "", "2", "3"};
  return kSufixos[secao];
}

namespace {

using A = Alinhamento;
using L = TLayoutBoleto;

CaixaBoleto Rotulo(std::string nome, std::string texto, int x, int y, int w = 200,
                   double pontos = 6, A alinhamento = A::Esquerda, int h = 10) {
  CaixaBoleto c;
  c.nome = std::move(nome);
  c.tipo = TipoCaixa::Rotulo;
  c.texto = std::move(texto);
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.pontos = pontos;
  c.alinhamento = alinhamento;
  return c;
}

// No content is set here; the box is known by its name alone until something fills it. The type
// stays at the struct's default.
CaixaBoleto Texto(std::string nome, int x, int y, int w, int h, double pontos = 8,
                  A alinhamento = A::Esquerda, bool negrito = false) {
  CaixaBoleto c;
  c.nome = std::move(nome);
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.pontos = pontos;
  c.alinhamento = alinhamento;
  c.negrito = negrito;
  return c;
}

CaixaBoleto Figura(std::string nome, TipoCaixa tipo, int x, int y, int w, int h) {
  CaixaBoleto c;
  c.nome = std::move(nome);
  c.tipo = tipo;
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

// A width of 0 makes a vertical rule and a height of 0 a horizontal one.
CaixaBoleto Linha(int x, int y, int w, int h) {
  return Figura({}, TipoCaixa::Linha, x, y, w, h);
}

// The pictures of the banks that have one on the generic form, with the word of their names.
struct LogoForm {
  const char* banco;
  // Becomes part of the box name; it is empty for 399, whose box is plain "imgNomeBanco" plus the
  // suffix.
  const char* palavra;
  // When false, the bank gets no logo box on the delivery slip while the other sections still have
  // one.
  bool naEntrega;
};
constexpr LogoForm kLogosBoleto[] = {
    {"399", "", true},        {"356", "Real", true},       {"748", "Sicredi", true},
    {"341", "Itau", true},    {"653", "Voiter", true},     {"033", "Santander", true},
    {"246", "ABC", true},     {"212", "Original", true},   {"707", "Daycoval", false},
    {"224", "Fibra", false},  {"756", "Sicoob", true},     {"643", "Pine", true},
    {"329", "QI", true},      {"604", "Industrial", true}, {"457", "UY3", true},
    {"094", "Finaxis", true}, {"274", "BMP", true},        {"133", "Cresol", true},
};

// On the delivery slip the section comes before the word, elsewhere after it:
// "imgNomeBancoEntregaItau" but "imgNomeBancoItau3".
std::string NomeLogo(const char* palavra, const std::string& sufixo) {
  return sufixo == "Entrega" ? "imgNomeBancoEntrega" + std::string(palavra)
                             : "imgNomeBanco" + std::string(palavra) + sufixo;
}

// All logos of a layout are placed on the same spot with the same size, and the bank code stored
// in each box tells them apart. The generic layout therefore stacks up to 18 boxes here, of which
// one at most fits a given bank.
void Logos(SecaoBoleto& s, L layout, const std::string& sufixo, int x, int y) {
  auto logo = [&](const char* banco, const char* palavra) {
    CaixaBoleto c = Figura(NomeLogo(palavra, sufixo), TipoCaixa::Logo, x, y, 132, 32);
    c.banco = banco;
    s.caixas.push_back(std::move(c));
  };
  switch (layout) {
    case L::Boleto:
      for (const LogoForm& l : kLogosBoleto) {
        if (l.naEntrega || sufixo != "Entrega") logo(l.banco, l.palavra);
      }
      break;
    case L::Boleto104:
      logo("104", "");
      break;
    case L::Boleto021:
      logo("021", "Banestes");
      break;
    case L::SemRegistro:
      logo("399", "");
      logo("356", "Real");
      break;
  }
}

// The bank code box, framed left and right down to the header's rule.
void CodigoBanco(SecaoBoleto& s, const std::string& sufixo, int x, int y, double pontos,
                 int regra) {
  s.caixas.push_back(Texto("txtCodigoBanco" + sufixo, x, y, 84, 30, pontos, A::Centro, true));
  // The side rules run from the top of the box to the header's rule: with y at 5 and the rule at
  // 35 they are 30 long.
  s.caixas.push_back(Linha(x, y, 0, regra - y));
  s.caixas.push_back(Linha(x + 84, y, 0, regra - y));
}

void NomeBanco(SecaoBoleto& s, L layout, const std::string& sufixo, int x, int y, int w,
               double pontos) {
  // This layout has no bank name box in any section, so asking for one through Caixa raises.
  if (layout == L::Boleto021) return;
  if (layout == L::Boleto104) {
    // The position passed in is ignored for this layout; its box sits at 0, 10 and is only 19
    // high.
    s.caixas.push_back(Texto("txtNomeBanco" + sufixo, 0, 10, w, 19, pontos, A::Centro, true));
  } else {
    s.caixas.push_back(Texto("txtNomeBanco" + sufixo, x, y, w, 31, pontos, A::Centro, true));
  }
}

// The rules of the grid of the ficha de compensação; the payer's receipt and the ficha de
// registro draw the same rows at their own heights.
constexpr std::array<int, 7> kRegrasCompensacao = {36, 59, 84, 108, 132, 252, 309};
constexpr std::array<int, 7> kRegrasRecibo = {35, 58, 83, 108, 132, 252, 309};
constexpr std::array<int, 7> kRegrasRegistro = {30, 55, 80, 104, 128, 248, 304};

// R payer's receipt, F ficha de registro, C ficha de compensação.
void Grade(SecaoBoleto& s, L layout, char secao, const std::array<int, 7>& regras) {
  // The suffixes must agree with SufixoSecao, since the same names are used to find the boxes
  // again.
  const std::string sufixo = secao == 'R' ? "" : secao == 'F' ? "2" : "3";
  const bool semRegistro = layout == L::SemRegistro, caixa = layout == L::Boleto104;
  // Row n lies below rule n - 1; its boxes move with that rule.
  auto d = [&](int linha) { return regras[linha - 1] - kRegrasCompensacao[linha - 1]; };
  // Callers give y as measured on the ficha de compensação, and the row's shift is added. On the
  // ficha de registro row 1 moves by 30 - 36 = -6 and row 2 by 55 - 59 = -4, so a caption given at
  // 37 in row 1 lands at 31. Rows count from 1; a row 0 would read before the array.
  auto rot = [&](std::string nome, std::string texto, int x, int y, int linha, int w = 200) {
    s.caixas.push_back(Rotulo(std::move(nome), std::move(texto), x, y + d(linha), w));
  };
  // Unlike the caption helper above, this one appends the section's suffix itself, so names are
  // passed without it.
  auto txt = [&](std::string nome, int x, int y, int w, int h, int linha, double pontos = 8,
                 A alinhamento = A::Esquerda, bool negrito = false) {
    s.caixas.push_back(Texto(nome + sufixo, x, y + d(linha), w, h, pontos, alinhamento, negrito));
  };
  const int direita = 716;
  for (int r : regras) s.caixas.push_back(Linha(0, r, direita, 0));
  // Frame and the rules between the boxes.
  s.caixas.push_back(Linha(0, regras[0], 0, regras[6] - regras[0]));
  s.caixas.push_back(Linha(direita, regras[0], 0, regras[6] - regras[0]));
  // Separates the right-hand column through rows 1 to 5 and stops at the sixth rule, where the
  // payer's row begins.
  s.caixas.push_back(Linha(512, regras[0] + 1, 0, regras[5] + 1 - regras[0] - 1));
  const int colunaData = caixa ? 110 : 125;
  // These three rules cross rows 3 and 4 together. The one at 309 belongs to row 3 alone, and
  // those at 96 and 180 to row 4 alone.
  for (int x : {colunaData, 229, 381})
    s.caixas.push_back(Linha(x, regras[2] + 1, 0, regras[4] + 1 - regras[2] - 1));
  s.caixas.push_back(Linha(309, regras[2] + 1, 0, regras[3] + 1 - regras[2] - 1));
  for (int x : {96, 180}) {
    // The rule at 96 sets off the CIP box, which this layout does not have; its bank-use box is
    // 124 wide instead of 91.
    if (caixa && x == 96) continue;
    s.caixas.push_back(Linha(x, regras[3] + 1, 0, regras[4] + 1 - regras[3] - 1));
  }
  // Four short rules cut the right-hand column of row 5 into five boxes of 24 each, from 132 to
  // 252 on the ficha de compensação.
  for (int y : {156, 180, 204, 228}) s.caixas.push_back(Linha(512, y + d(5), direita - 512, 0));

  // Row 1: place of payment and due date.
  auto local = Rotulo("lblLocalPagamento" + sufixo,
                      caixa ? "Local de Pagamento"
                            : "Local de Pagamento (Pagável preferencialmente em qualquer agência "
                              "até o vencimento)",
                      2, 37 + d(1), 510, 6, A::Esquerda, secao == 'R' ? 19 : 10);
  // Only the receipt's caption may wrap, and it is 19 high for that reason. It is built directly
  // because the caption helper passes on neither height nor wrapping.
  local.quebraLinha = secao == 'R';
  s.caixas.push_back(std::move(local));
  txt("txtLocalPagamento", 8, 47, 502, 15, 1);
  // The layout without registration shares the due-date box with the instalment, so the date is
  // narrower and centred there, and txtParcela exists in no other layout.
  if (semRegistro) {
    rot("lblParcela" + sufixo, "Parcela", 516, 36, 1, 53);
    txt("txtParcela", 519, 46, 78, 17, 1, 9, A::Centro, true);
    rot("lblVencimento" + sufixo, "Vencimento", 600, 37, 1);
    txt("txtDataVencimento", 600, 46, 109, 16, 1, 9, A::Centro, true);
  } else {
    rot("lblVencimento" + sufixo, "Vencimento", 516, 37, 1);
    // The right-aligned values of this column share x 510 and width 179 and so all end at 689.
    // Changing one alone would break the line of figures.
    txt("txtDataVencimento", 510, 46, 179, 16, 1, 9, A::Direita, true);
  }
  // Row 2: beneficiary.
  const std::string beneficiario = semRegistro ? "Cedente" : "Beneficiário";
  rot("lblCedente" + sufixo, beneficiario, 2, 65, 2, 45);
  txt("txtNomeCedente", 48, 63, 457, 15, 2);
  txt("txtEnderecoCedente", 2, 76, 503, 8, 2, 5);
  rot("lblAgenciaCodigoCedente" + sufixo,
      semRegistro    ? "Agência/Código Cedente"
      : secao == 'R' ? "Agência/Código Beneficiario"
                     : "Agência/Código Beneficiário",
      516, 61, 2);
  txt("txtAgenciaCodigoCedente", 510, 72, 179, 15, 2, 8, A::Direita);
  // Row 3: document.
  rot("lblDataDocumento" + sufixo, semRegistro ? "Data de Emissão" : "Data do Documento", 2, 85, 3);
  txt("txtDataDocumento", 8, 96, colunaData - 8, 15, 3, 8, A::Centro);
  rot("lblNumeroDocumento" + sufixo, "Número do Documento", caixa ? 113 : 132, 85, 3);
  // Starts 3 past the first column's rule and ends at 229: 101 wide when that rule is at 125, and
  // 116 when it is at 110.
  txt("txtNumeroDocumento", colunaData + 3, 96, 229 - colunaData - 3, 15, 3, 8, A::Centro);
  rot("lblEspecieDocumento" + sufixo, "Espécie Doc.", 234, 85, 3);
  txt("txtEspecieDocumento", 230, 96, 79, 15, 3, 8, A::Centro);
  rot("lblAceite" + sufixo, "Aceite", 314, 85, 3);
  txt("txtAceite", 310, 96, 71, 15, 3, 8, A::Centro);
  rot("lblDataProcessamento" + sufixo, "Data do Processamento", 386, 85, 3);
  txt("txtDataProcessamento", 381, 96, 128, 15, 3, 8, A::Centro);
  rot("lblNossoNumero" + sufixo, "Nosso Número", 516, 85, 3);
  txt("txtNossoNumero", 510, 96, 179, 15, 3, 8, A::Direita);
  // These three boxes exist only on the receipt of the layout without registration, so they need
  // no suffix to be unique.
  if (semRegistro && secao == 'R') {
    txt("txtCedenteRuaNumeroComplementoBairro", 8, 86, 475, 15, 3);
    txt("txtCedenteCEPEstado", 8, 100, 475, 15, 3);
    rot("lblParaUsoBanco", "Para Uso do Banco", 516, 86, 3);
  }
  // Row 4: bank use and currency.
  rot("lbUsoBanco" + sufixo, "Uso do Banco", 2, 109, 4);
  txt("txtUsoBanco", 2, 120, caixa ? 124 : 91, 15, 4, 8, A::Centro);
  if (!caixa) {
    rot("lblCIP" + sufixo, "CIP", 99, 109, 4);
    txt("txtCIP", 99, 120, 25, 15, 4, 8, A::Centro);
  }
  rot("lblCarteira" + sufixo, "Carteira", 132, 109, 4);
  txt("txtCarteira", 128, 120, 53, 15, 4, 8, A::Centro);
  rot("lblEspecieMoeda" + sufixo, caixa ? "Espécie Moeda" : "Espécie", 184, 109, 4);
  txt("txtEspecieMoeda", 179, 120, 52, 15, 4, 8, A::Centro);
  rot("lblQuantidadeMoeda" + sufixo, caixa ? "Quantidade Moeda" : "Quantidade", 234, 109, 4);
  txt("txtQuantidadeMoeda", 230, 120, 153, 15, 4, 8, A::Centro);
  rot("lblValorMoeda" + sufixo, caixa ? "xValor" : "Valor", 386, 109, 4);
  txt("txtValorMoeda", 381, 120, 128, 15, 4, 8, A::Centro);
  rot("lblValorDocumento" + sufixo, "(=) Valor do Documento", 516, 109, 4);
  txt("txtValorDocumento", 510, 119, 179, 16, 4, 9, A::Direita, true);
  // Row 5: instructions and the right-hand column.
  rot("lblInstrucoes" + sufixo,
      semRegistro ? "Instruções (Todas as informações deste bloqueto são de exclusiva "
                    "responsabilidade do cedente.)"
                  : "Instruções (Todas as informações deste bloqueto são de exclusiva "
                    "responsabilidade do beneficiário.)",
      2, 134, 5, 510);
  {
    // A memo holds a list of lines and not one text. The nine sample lines are part of the model
    // and stay in every copy until they are replaced. Justified text is limited to the ficha de
    // compensação of two layouts.
    CaixaBoleto memo = Texto("txtInstrucoes" + sufixo, 8, 145 + d(5), 502, 105, caixa ? 6 : 7);
    memo.tipo = TipoCaixa::Memo;
    memo.justificado = secao == 'C' && (layout == L::Boleto || layout == L::Boleto021);
    memo.linhas = {"Linha 1", "Linha 2", "Linha 3", "Linha 4", "Linha 5",
                   "Linha 6", "Linha 7", "Linha 8", "Linha 9"};
    s.caixas.push_back(std::move(memo));
  }
  if (layout == L::Boleto) {
    // The QR code lies over the right end of the instructions, from 381 to 504 of a memo that
    // reaches 510. It starts hidden, so the full width is free for text until the box is made
    // visible.
    s.caixas.push_back(Figura("ImgQRCode" + sufixo, TipoCaixa::QrCode, 381, 140 + d(5), 123, 97));
    s.caixas.back().visivel = false;
  }
  if (layout == L::Boleto021) {
    // These heights are final for each section and are not shifted with the row. The receipt's box
    // is named with "1" here, so the empty suffix from SufixoSecao does not find it.
    const int topo = secao == 'R' ? 240 : secao == 'F' ? 236 : 239;
    s.caixas.push_back(Texto(std::string("txtChaveASBACE") + (secao == 'R' ? "1" : sufixo), 5, topo,
                             504, 12, 6, A::Esquerda, true));
  }
  rot("lblValorDescontoAbatimento" + sufixo, caixa ? "(-) Desconto" : "(-) Desconto/Abatimento",
      516, 133, 5);
  txt("txtValorDescontoAbatimento", 510, 144, 179, 15, 5, 8, A::Direita);
  rot("lblOutrasDeducoes" + sufixo,
      caixa ? "(-) Outras Deduções/Abatimentos" : "(-) Outras Deduções", 516, 159, 5);
  // The names ending in B belong to the second box of each pair: here other deductions, further
  // down other additions. The section's suffix follows the B, as in
  // "txtValorDescontoAbatimentoB3".
  txt("txtValorDescontoAbatimentoB", 510, 168, 179, 15, 5, 8, A::Direita);
  rot("lblValorMoraMulta" + sufixo, caixa ? "(+) Mora/Multa/Juros" : "(+) Mora/Multa", 516, 181, 5);
  txt("txtValorMoraMulta", 510, 191, 179, 15, 5, 8, A::Direita);
  rot("lblOutrosAcrescimos" + sufixo, "(+) Outros Acréscimos", 516, 206, 5);
  txt("txtValorMoraMultaB", 510, 216, 179, 15, 5, 8, A::Direita);
  rot("lblValorCobrado" + sufixo, "(=) Valor Cobrado", 516, 229, 5);
  txt("txtValorCobrado", 510, 240, 179, 15, 5, 8, A::Direita);
  // Row 6: payer and guarantor.
  const std::string pagador = semRegistro ? "Sacado" : "Pagador";
  rot("lblSacado" + sufixo, pagador, 1, 258, 6, 30);
  txt("txtSacadoNome", 32, 256, 475, 15, 6);
  txt("txtSacadoRuaNumeroComplemento", 32, 270, 475, 15, 6);
  txt("txtSacadoCEPBairroCidadeEstado", 32, 284, 475, 16, 6);
  rot("lblSacadoCPFCGC" + sufixo, "CPF/CNPJ do " + pagador, 516, 253, 6);
  txt("txtSacadoCPFCGC", 528, 264, 181, 25, 6);
  rot("lblCodigoBaixa" + sufixo, "Código de Baixa", 516, 282, 6);
  txt("txtCodigoBaixa", 528, 294, 181, 16, 6);
  // The ficha de registro has no guarantor boxes, so code that fills all sections alike must allow
  // for their absence.
  if (secao != 'F') {
    rot("lblSacadoAvalista" + sufixo, "Sacador / Avalista ", 2, 298, 6, 68);
    txt("txtSacadoAvalistaNome", 70, 298, 306, 11, 6, 6, A::Esquerda, true);
    txt("txtSacadoAvalistaCPFCGC", 381, 298, 121, 11, 6, 6, A::Esquerda, true);
  }
}

void Cabecalho(SecaoBoleto& s, L layout, const std::string& sufixo, int deslocamento, int regra) {
  Logos(s, layout, sufixo, 1, 2 + deslocamento);
  // The receipt, with its empty suffix, has its own position and width for the name. The offset
  // moves the whole header for a section whose first rule lies higher.
  NomeBanco(s, layout, sufixo, sufixo == "" ? 5 : -1, (sufixo == "" ? 10 : 6) + deslocamento,
            sufixo == "" ? 128 : 136, 10);
  CodigoBanco(s, sufixo, 136, (sufixo == "" ? 5 : 6) + deslocamento, 18, regra);
}

SecaoBoleto Recibo(L layout) {
  SecaoBoleto s;
  s.nome = "QRSubDetail1";
  // Height of the whole section, grid and tail included. The 104 layout needs room for its memo
  // from 343 to 379 and a cut line at 384; the other layouts have the cut line at 343.
  s.altura = layout == L::Boleto104 ? 390 : layout == L::SemRegistro ? 388 : 367;
  Cabecalho(s, layout, "", 0, kRegrasRecibo[0]);
  if (layout == L::SemRegistro) {
    s.caixas.push_back(
        Rotulo("lblCNR", "CNR - COBRANÇA NÃO REGISTRADA", 225, 14, 285, 12, A::Direita, 19));
    s.caixas.push_back(
        Rotulo("lblReciboSacado", "Recibo do Sacado", 406, 14, 296, 12, A::Direita, 19));
  } else if (layout == L::Boleto104) {
    s.caixas.push_back(
        Rotulo("lblReciboPagador", "Recibo do Pagador", 581, 1, 125, 9, A::Direita, 19));
    // The receipt's digitable line goes by a different name in this layout, with suffix 4. The
    // layout without registration has none on its receipt.
    s.caixas.push_back(Texto("txtLinhaDigitavel4", 224, 16, 481, 19, 12, A::Centro));
  } else {
    s.caixas.push_back(
        Rotulo("lblReciboSacado", "Recibo do Pagador", 225, 12, 481, 11, A::Direita, 19));
    s.caixas.push_back(
        Rotulo("lblReciboPagador", "Recibo do Pagador", 226, -6, 481, 10, A::Direita, 19));
    s.caixas.push_back(Texto("txtLinhaDigitavel", 224, 17, 481, 18, 11, A::Direita));
  }
  Grade(s, layout, 'R', kRegrasRecibo);
  s.caixas.push_back(Rotulo(
      "QRLabelCheque1", "Recebimento através do cheque núm.                             do banco",
      2, 310, 500));
  s.caixas.push_back(Rotulo("QRLabelCheque2",
                            "Esta quitação só terá validade após o pagamento do cheque pelo", 2,
                            319, 500));
  s.caixas.push_back(Rotulo("QRLabelCheque3",
                            layout == L::SemRegistro ? "banco sacado." : "banco pagador.", 2, 328,
                            500));
  s.caixas.push_back(Rotulo("lblAutenticacao", "Autenticação mecânica", 516, 311));
  if (layout == L::Boleto104) {
    CaixaBoleto memo = Texto("QRMemo1", 43, 343, 633, 36, 7, A::Centro);
    memo.tipo = TipoCaixa::Memo;
    memo.linhas = {"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                   "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
                   "Ouvidoria: 0800 725 7474    www.caixa.gov.br"};
    s.caixas.push_back(std::move(memo));
    s.caixas.push_back(Figura({}, TipoCaixa::Corte, 0, 384, 721, 0));
  } else {
    s.caixas.push_back(Figura({}, TipoCaixa::Corte, 0, 343, 721, 0));
  }
  return s;
}

SecaoBoleto Registro(L layout) {
  SecaoBoleto s;
  s.nome = "QRFichaRegistro";
  s.altura = 339;
  // The first rule here is at 30 and not 36, so the header moves up by the same 6 and the bank
  // code's side rules keep their length of 30.
  Cabecalho(s, layout, "2", -6, kRegrasRegistro[0]);
  s.caixas.push_back(
      Rotulo("lblFichaCaixa", "Ficha de Registro", 224, 13, 481, 12, A::Direita, 19));
  Grade(s, layout, 'F', kRegrasRegistro);
  s.caixas.push_back(Rotulo("lblAutenticacao2", "Autenticação mecânica", 516, 307));
  s.caixas.push_back(Figura({}, TipoCaixa::Corte, 0, 333, 721, 0));
  return s;
}

// The only section with a bar code and the only one without a cut line, being the last in the
// form's order.
SecaoBoleto Compensacao(L layout) {
  SecaoBoleto s;
  s.nome = "bandDetalhe";
  s.altura = layout == L::Boleto104 ? 380 : 378;
  Cabecalho(s, layout, "3", 0, kRegrasCompensacao[0]);
  s.caixas.push_back(Texto("txtLinhaDigitavel3", 225, 16, 481, 19, 12, A::Centro));
  Grade(s, layout, 'C', kRegrasCompensacao);
  s.caixas.push_back(
      Rotulo("lblAutenticacao3", "Autenticação mecânica - Ficha de Compensação", 516, 311));
  // The bar code keeps its place and height in all layouts; only the layout without registration
  // makes it narrower, 389 instead of 415.
  s.caixas.push_back(Figura("imgCodigoBarras3", TipoCaixa::Barras, 0, 316,
                            layout == L::SemRegistro ? 389 : 415, 49));
  return s;
}

// The delivery slip shares the makers but not the grid: its rows have their own heights, so each
// position here is given directly and moves with nothing else.
SecaoBoleto Entrega(L layout) {
  SecaoBoleto s;
  s.nome = "QRBandComprovanteEntrega";
  s.altura = 187;
  const std::string e = "Entrega";
  Logos(s, layout, e, 3, 5);
  // Same rule as for the other sections, with this slip's own sizes: a fixed place for 104 and no
  // name box for 021.
  if (layout == L::Boleto104) {
    s.caixas.push_back(Texto("txtNomeBancoEntrega", 0, 10, 137, 19, 9, A::Centro, true));
  } else if (layout != L::Boleto021) {
    s.caixas.push_back(Texto("txtNomeBancoEntrega", 3, 10, 137, 31, 10, A::Centro, true));
  }
  CodigoBanco(s, e, 141, 7, 16, 37);
  s.caixas.push_back(
      Rotulo("lblComprovanteEntrega", "Comprovante de Entrega", 229, 14, 481, 11, A::Direita, 19));
  // Each pair is a height and the right end of the rule. Those at 61 and 84 stop at 441, which
  // leaves the right part open from 37 to 109 for the reasons of non-delivery.
  for (auto [y, fim] :
       {std::pair{0, 716}, {37, 716}, {61, 441}, {84, 441}, {109, 716}, {134, 716}, {160, 716}}) {
    s.caixas.push_back(Linha(0, y, fim, 0));
  }
  s.caixas.push_back(Linha(0, 0, 0, 160));
  s.caixas.push_back(Linha(716, 0, 0, 160));
  s.caixas.push_back(Linha(300, 37, 0, 73));
  s.caixas.push_back(Linha(440, 38, 0, 97));
  for (int x : {85, 203}) s.caixas.push_back(Linha(x, 85, 0, 25));
  for (int x : {143, 232, 529}) s.caixas.push_back(Linha(x, 110, 0, 25));
  s.caixas.push_back(Linha(617, 134, 0, 26));
  const bool semRegistro = layout == L::SemRegistro;
  // Captions made here have no name and so cannot be found or changed later, while the value boxes
  // get the suffix, as in "txtSacadoNomeEntrega".
  auto rot = [&](std::string texto, int x, int y, int w = 200) {
    s.caixas.push_back(Rotulo({}, std::move(texto), x, y, w));
  };
  auto txt = [&](std::string nome, int x, int y, int w, A alinhamento = A::Esquerda) {
    s.caixas.push_back(Texto(nome + e, x, y, w, 12, 7, alinhamento));
  };
  rot(semRegistro ? "Cedente" : "Beneficiário", 3, 39);
  rot(semRegistro ? "Agência/Código Cedente" : "Agência/Código Beneficiário", 304, 39);
  s.caixas.push_back(Rotulo({}, "Motivos de não entrega(para uso da empresa entregadora)", 443, 39,
                            270, 6, A::Centro));
  txt("txtNomeCedente", 3, 49, 294);
  txt("txtAgenciaCodigoCedente", 304, 49, 135);
  rot(semRegistro ? "Sacado" : "Pagador", 3, 63);
  rot("Nosso Número", 304, 63);
  txt("txtSacadoNome", 3, 71, 291);
  txt("txtNossoNumero", 304, 73, 135);
  const char* motivos[3][3] = {
      {"(  ) Mudou-se", "(  ) Recusado", "(  ) Desconhecido"},
      {"(  ) Ausente", "(  ) Não Procurado", "(  ) Endereço insuficiente"},
      {"(  ) Não existe n. indicado", "(  ) Falecido", "(  ) Outros(anotar no verso)"}};
  const int colunas[3] = {445, 521, 616}, linhas[3] = {63, 78, 93};
  // Places the nine reasons row by row: row 1, column 2 is "Recusado" at 521, 63.
  for (int l = 0; l < 3; ++l) {
    for (int c = 0; c < 3; ++c) rot(motivos[l][c], colunas[c], linhas[l], 100);
  }
  rot("Vencimento", 3, 87);
  rot("N. do Documento", 87, 87);
  rot("Espécie Moeda", 206, 87);
  rot("Valor do Documento", 304, 87);
  txt("txtDataVencimento", 3, 98, 80);
  txt("txtNumeroDocumento", 87, 98, 114);
  txt("txtEspecieMoeda", 206, 98, 92, A::Centro);
  txt("txtValorDocumento", 304, 98, 134);
  rot("Recebi(emos) o bloqueto", 3, 112);
  rot("Data", 145, 112);
  rot("Assinatura", 234, 112);
  rot("Data", 442, 112);
  rot("Entregador", 532, 112);
  s.caixas.push_back(Rotulo("lblLocalPagamentoEntrega", "Local de Pagamento", 3, 137, 613));
  rot("Data Processamento", 619, 136, 95);
  txt("txtLocalPagamento", 3, 148, 613);
  txt("txtDataProcessamento", 619, 148, 95);
  s.caixas.push_back(Figura({}, TipoCaixa::Corte, 0, 173, 721, 0));
  return s;
}

FormularioBoleto Montar(L layout) {
  FormularioBoleto f;
  f.layout = layout;
  // This order is a contract: SufixoSecao and the copy flags in CriarFormulario go by the same
  // positions, and pages are filled in it.
  f.secoes = {Entrega(layout), Recibo(layout), Registro(layout), Compensacao(layout)};
  return f;
}

}  // namespace

FormularioBoleto CriarFormulario(TLayoutBoleto layout, bool entrega, bool registro) {
  // Each form is built once; every boleto starts from a copy of the sections it prints.
  static const std::array<FormularioBoleto, 4> kModelos = {
      Montar(L::Boleto), Montar(L::Boleto104), Montar(L::Boleto021), Montar(L::SemRegistro)};
  // The enum's value is the index, so the models above must stand in the order of the enumerators.
  // A new layout needs a model at its own position.
  const FormularioBoleto& modelo = kModelos[static_cast<size_t>(layout)];
  FormularioBoleto f;
  f.layout = layout;
  // The receipt and the ficha de compensação are always copied; only the delivery slip and the
  // ficha de registro are optional.
  const bool copia[4] = {entrega, true, registro, true};
  for (size_t i = 0; i < f.secoes.size(); ++i) {
    SecaoBoleto& s = f.secoes[i];
    if (copia[i]) {
      s = modelo.secoes[i];
    } else {
      // A section that is left out keeps its name and height but has no boxes, so Procurar finds
      // nothing in it and Caixa raises.
      s.nome = modelo.secoes[i].nome;
      s.altura = modelo.secoes[i].altura;
      s.ligada = false;
    }
  }
  return f;
}

std::vector<std::vector<SecaoNaPagina>> PaginarFormulario(const FormularioBoleto& f) {
  // Starts with one page, so the result has a page even when no section is on.
  std::vector<std::vector<SecaoNaPagina>> paginas(1);
  int topo = 0;
  for (const SecaoBoleto& s : f.secoes) {
    if (!s.ligada) continue;
    // The test for topo > 0 keeps a section taller than the page from leaving an empty page before
    // it; it is placed at the top of its own page. Earlier pages are not revisited, so a short
    // section does not fill a gap left behind.
    if (topo > 0 && topo + s.altura > kAlturaUtil) {
      paginas.emplace_back();
      topo = 0;
    }
    // The page holds a pointer into the form passed in, not a copy. The form must outlive the
    // result, so a temporary must not be passed.
    paginas.back().push_back({&s, topo});
    // With a delivery slip of 187 and a receipt of 367, the receipt starts at 187 and the next
    // section at 554, provided that they fit in kAlturaUtil.
    topo += s.altura;
  }
  return paginas;
}

}  // namespace kapro
