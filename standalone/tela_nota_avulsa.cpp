#include "standalone/tela_nota_avulsa.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/regras_negocio.h"
#include "platform/ui/dialogs.h"

namespace kapro::avulsa::tela {

void DefineAtualizacao(data::UpdateSQL& upd, const char* tabela, const char* chave,
                       std::span<const char* const> lista,
                       bool (*zeroQuandoVazio)(const std::string&)) {
  std::string colunas, valores, sets;
  for (const char* c : lista) {
    const std::string coluna = c;
    const std::string valor = zeroQuandoVazio(coluna) ? "NVL(:" + coluna + ", 0)" : ":" + coluna;
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? "" : ", ") + valor;
    sets += (sets.empty() ? "" : ", ") + coluna + " = " + valor;
  }
  upd.InsertSQL.SetText(std::string("INSERT INTO ") + tabela + " (" + colunas + ") VALUES (" +
                        valores + ")");
  upd.ModifySQL.SetText(std::string("UPDATE ") + tabela + " SET " + sets + " WHERE " + chave +
                        " = :OLD_" + chave);
  upd.DeleteSQL.SetText(std::string("DELETE FROM ") + tabela + " WHERE " + chave + " = :OLD_" +
                        chave);
}

bool NuncaZero(const std::string&) {
  return false;
}

ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(data::DataSet& q, const char* campo) {
  return Numero(q.FieldByName(campo).Value());
}

std::string Texto(data::DataSet& q, const char* campo) {
  const Variant v = q.FieldByName(campo).Value();
  return v.IsNullOrEmpty() ? std::string() : RetiraEspacos(v.AsString());
}

std::string SqlNaturezasSaida(const std::string& tipo) {
  return std::string("SELECT UPPER(NOME) \"") + (tipo == "DE" ? "Nome" : "Descrição") +
         "\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
         "OPERACAO = 'S' AND TIPO_NATUREZA = '" +
         tipo + "' ORDER BY NOME";
}

[[noreturn]] void Recusa(const std::string& texto, MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ModalResult::Ok});
  Abort();
}

bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, MsgDlgType::Confirmation, {ModalResult::Yes, ModalResult::No}) ==
         ModalResult::Yes;
}

void SairPorUltimo(ui::ToolBar* barra, QWidget* sair) {
  int esquerda = 0;
  for (QWidget* c : barra->Controls()) {
    if (c == sair || c->isHidden()) continue;
    c->move(esquerda, 0);
    esquerda += c->width();
  }
  sair->move(esquerda, 0);
}

Variant Destino(db::Connection& conn, data::DataSet& nota) {
  const std::string regiao = RegiaoUFCliente(conn, Numero(nota, "CODIGO_CLIENTE"));
  return regiao.empty() ? Variant() : Variant(std::stod(regiao));
}

Destinatario LeDestinatario(db::Connection& conn, data::DataSet& nota) {
  Destinatario d;
  auto st = conn.Prepare(
      "SELECT /*PRG# 4489*/ CASE WHEN NVL(C.NAO_CONTRIBUINTE_ICMS, 0) = 1 OR C.UF = 'EX' THEN 9 "
      "WHEN E.TIPO_ENTIDADE IN ('J', 'F') THEN CASE WHEN UPPER(NVL(TRIM(E.RG_INSCRICAO), "
      "'ISENTO')) IN ('ISENTO', '') THEN 2 ELSE 1 END ELSE 9 END INDICADOR, "
      "NVL(C.NAO_CONTRIBUINTE_ICMS, 0), NVL(C.CONSUMIDOR_FINAL, 0) FROM KAPRO_FIN.CLIENTE C "
      "LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE "
      "WHERE C.CODIGO_CLIENTE = :CLIENTE");
  st->SetParam("CLIENTE", Variant(Numero(nota, "CODIGO_CLIENTE")));
  st->Execute();
  if (st->Next()) {
    d.Indicador = static_cast<int>(Numero(st->Value(0)));
    d.NaoContribuinte = Numero(st->Value(1)) == 1;
    d.ConsumidorFinal = Numero(st->Value(2)) == 1;
  }
  st->Close();
  return d;
}

}  // namespace kapro::avulsa::tela
