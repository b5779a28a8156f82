/*
 * Turns a link name into connection parameters read from the settings, and into an open
 * connection. The name is validated before any setting is read. AbreLink feeds the parameters to a
 * LibraryDatabase, opens it and then copies the caller's user and company into its session.
 */
#include "framework/app/link_banco.h"

#include "core/exceptions.h"
#include "framework/app/library_database.h"
#include "framework/app/session_setup.h"
#include "platform/db/sql_lexer.h"

namespace kapro {

namespace {

std::string NomeValidado(const std::string& nome) {
  if (!db::IsSqlName(nome) || nome.find('.') != std::string::npos)
    throw Exception("O link de banco de dados \"" + nome + "\" não é um nome válido.");
  return db::UpperAscii(nome);
}

std::string Setting(const std::string& nome, const std::string& sufixoAmbiente,
                    const std::string& sufixoIni) {
  // For MASTER with the suffixes "_USUARIO" and "Usuario" this reads KAPRO_LINK_MASTER_USUARIO,
  // else LinkMasterUsuario; nome must already be validated and upper-case.
  std::string ini = "Link" + nome.substr(0, 1) + db::LowerAscii(nome.substr(1)) + sufixoIni;
  return ReadSetting(("KAPRO_LINK_" + nome + sufixoAmbiente).c_str(), ini.c_str());
}

}  // namespace

bool LinkConfigurado(const std::string& nome) {
  return !Setting(NomeValidado(nome), "", "").empty();
}

db::ConnectParams ParametrosLink(const std::string& nome) {
  const std::string link = NomeValidado(nome);
  db::ConnectParams params;
  params.Database = Setting(link, "", "");
  if (params.Database.empty())
    throw Exception("O banco de dados do link " + link + " não está configurado (KAPRO_LINK_" +
                    link + ").");
  // Only the database is required here; a missing user or password is passed on empty.
  params.UserName = Setting(link, "_USUARIO", "Usuario");
  params.Password = Setting(link, "_SENHA", "Senha");
  return params;
}

std::unique_ptr<db::Connection> AbreLink(db::Connection& local, const std::string& nome) {
  const db::ConnectParams params = ParametrosLink(nome);
  auto propria = std::make_unique<LibraryDatabase>(db::UpperAscii(nome));
  propria->SetParam("SERVER NAME", params.Database);
  propria->SetParam("USER NAME", params.UserName);
  propria->SetParam("PASSWORD", params.Password);
  propria->Open();
  // The logon used the link's own user; from here the session carries the local user and company
  // instead.
  propria->Session().User = local.Session().User;
  propria->Session().Company = local.Session().Company;
  return propria;
}

}  // namespace kapro
