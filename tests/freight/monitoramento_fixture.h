/*
 * Seeds a database with load list 500, its three orders and the PathFind API, whose URL points at
 * a local fake that records requests. A test scripts the fake's answers, builds the frame with
 * Integracao(), runs a step and then reads the saved status, the log rows or the coloured lines.
 * Database, clock and fake are shared by the helpers, so answers must be scripted before the step
 * that needs them.
 */
#pragma once
// The trip-monitoring frame over a load list, against a recording fake of the partner.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "core/format.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"
#include "freight/U_IntegracaoMonitoramentoViagens.h"
#include "freight/monitoramento_viagens.h"
#include "freight/parceiros_locais.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/create_test_database.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/freight/base_frete.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::frete {
namespace monitoramento_teste {

namespace fs = std::filesystem;
using teste::ServicoFalso;

const TDateTime kAgora = EncodeDateTime({2026, 3, 10}, {9, 30, 0, 0});

class Monitoramento : public teste::BaseFrete {
 protected:
  void SetUp() override {
    AbreBanco("kapro-frete-", "frete.db");
    // The lambda reads agora_ at call time, so a test moves the database clock by assigning the
    // field.
    conn_->SetClock([this] { return agora_; });
    // The '7' here must match the ID_INTEGRACAO_API of the row inserted further down.
    database::testing::ParametrosVendas(*conn_, 1, "LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND",
                                        "'P', '7'");
    Exec(
        "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA) "
        "VALUES (3, 'Truck baú', 'ABC1D23')");
    Exec(
        "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (41, 'João "
        "Motorista')");
    Exec(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, "
        "CODIGO_VEICULO, CODIGO_MOTORISTA) VALUES (500, 1, 'ABC 1D23', 3, 41)");
    // Two orders on route R-10 (points P1, P2), a third on route R-20 (point P9).
    Pedido(901, "R-10", "P2");
    // 901 is inserted before 902 but holds the later point, so insertion order and point order
    // differ on route R-10.
    Pedido(902, "R-10", "P1");
    Pedido(903, "R-20", "P9");
    // The URL is bound because the fake's address is known only at run time.
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, DOMINIO, USUARIO, "
        "SENHA) VALUES (7, 'PathFind', :U, ' OPX ', 'carga', 'uuid-secreto')",
        {Variant(fake_.Endereco())});
    Recurso(1, "Authenticate", "/auth");
    Recurso(2, "confirmarCarregamento", "/carregamento");
    Recurso(3, "consultarliberacaoViagem", "/rotas/:idRoute/liberar");
    // This resource and the next share one path; in the log they are told apart by resource id, 3
    // or 4.
    Recurso(4, "liberarViagem", "/rotas/:idRoute/liberar");
    Recurso(5, "consultaliberacaoViagem", "/rotas/:idRoute/status");
    Recurso(6, "reverterliberacaoViagem", "/rotas/:idRoute/reverter");
  }
  void Login() { fake_.Responde("POST", "/auth", {200, R"({"token":"tok-123","expira":7200})"}); }
  // The order number is seq - 900, so 901 is stored as order 1.
  void Pedido(int seq, const char* rota, const char* poi) {
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO, ROTA_MONITORAMENTO_ID, "
        "ROTA_MONITORAMENTO_POI) VALUES (:S, :N, 1, 1, :D, 500, :R, :P)",
        {Variant(seq), Variant(seq - 900), Variant(kAgora), Variant(rota), Variant(poi)});
  }
  // The path is bound as a value, so its ":idRoute" is not taken for an SQL parameter.
  void Recurso(int id, const char* nome, const char* caminho) {
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 7, :N, :C)",
        {Variant(id), Variant(nome), Variant(caminho)});
  }
  // A null pointer writes SQL NULL, not an empty text.
  void Status(const char* s) {
    Exec("UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :S WHERE SEQUENCIAL_ROMANEIO = 500",
         {s ? Variant(s) : Variant::Null()});
  }
  // Needs no WHERE because the fixture inserts a single load list.
  std::string StatusAtual() {
    return Valor("SELECT STATUS_MONITORAMENTO FROM KAPRO_VEN.ROMANEIO").AsString();
  }
  // A fresh token, so the steps go straight to the partner.
  void TokenValido() {
    Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok-cache'");
    // Row 1 is Authenticate; its stamp is agora_ as text, "10/03/2026 09:30:00" by default. Moving
    // agora_ afterwards ages the token.
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE "
        "ID_INTEGRACAO_RECURSO = 1",
        {Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora_))});
  }
  std::unique_ptr<IntegracaoMonitoramento> Integracao() {
    auto i = std::make_unique<IntegracaoMonitoramento>(*conn_);
    i->vCodigoEmpresa = 1;
    i->vSequencialRomaneio = 500;
    // Hooked up before FormShow so that lines logged there are kept too. The callback holds this,
    // so the frame must not outlive the fixture.
    i->OnLog = [this](const std::string& t, CorLog c) { linhas_.push_back({t, c}); };
    i->FormShow();
    return i;
  }
  // Keeps logging order, so front() and back() are the first and last line of that colour.
  std::vector<std::string> Linhas(CorLog cor) const {
    std::vector<std::string> r;
    for (const auto& [t, c] : linhas_)
      if (c == cor) r.push_back(t);
    return r;
  }
  // identifier | situation | request | answer | resource id, one text per log row.
  std::vector<std::string> Log() {
    std::vector<std::string> r;
    auto q = conn_->Prepare(
        "SELECT IDENTIFICADOR, SITUACAO, JSON_ENVIO, JSON_RETORNO, ID_INTEGRACAO_RECURSO, CHAVE, "
        "RESOLVE_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    q->Execute();
    while (q->Next()) {
      std::string linha;
      // The bound 7 must follow the SELECT: CHAVE and RESOLVE_INTEGRACAO come after the resource
      // id.
      for (int i = 0; i < 7; ++i) linha += (i ? " | " : "") + q->Value(i).AsString();
      r.push_back(linha);
    }
    return r;
  }

  TDateTime agora_ = kAgora;
  ServicoFalso fake_;
  // Grows over every send of a test; nothing here clears it.
  std::vector<std::pair<std::string, CorLog>> linhas_;
};

}  // namespace monitoramento_teste
}  // namespace kapro::frete
