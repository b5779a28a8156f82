/*
 * Turns the queries stored with a document template into live data sets, sources and report
 * pipelines, binds the screen's values to them and runs the template's report. The objects sit in
 * maps keyed by a prefix plus the query's name, and the catalogue is read again on each operation
 * to know which names belong to a template. CriaRelatorio shows the full path: release, build,
 * load the layout, bind the parameters. The report and the pipelines hold plain pointers to
 * objects owned by those maps, so what refers to something is let go before the thing it refers
 * to.
 */
#include "servicos/modelos_documento.h"

#include <QString>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/U_Preview.h"
#include "platform/print/report_output.h"

namespace kapro::servicos {

namespace {

// Qt's comparison folds accented letters too, so "Emissão" equals "EMISSÃO".
bool Iguais(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The data type the template's TIPO gives a SQL parameter; Unknown keeps the parsed one.
data::FieldType TipoParametro(const std::string& tipo) {
  if (tipo == "Caracter") return data::FieldType::String;
  if (tipo == "Numérico") return data::FieldType::Float;
  if (tipo == "Data") return data::FieldType::DateTime;
  return data::FieldType::Unknown;
}

// A text as the value of a parameter of `tipo`; a text that is no number or date leaves it
// null.
void AtribuiTexto(data::Param& p, const std::string& texto) {
  // The type is read before the value is set and put back after it, so a typed parameter keeps its
  // type whatever SetAsString does to it. For a Float parameter "abc" gives null, not zero.
  const data::FieldType tipo = p.DataType;
  if (tipo == data::FieldType::Float) {
    double valor = 0;
    if (TryStrToFloat(texto, valor))
      p.SetAsFloat(valor);
    else
      p.Clear();
  } else if (tipo == data::FieldType::DateTime) {
    TDateTime valor;
    if (TryStrToDateTime(texto, valor))
      p.SetAsDateTime(valor);
    else
      p.Clear();
  } else {
    p.SetAsString(texto);
    if (tipo != data::FieldType::Unknown) p.DataType = tipo;
  }
}

}  // namespace

MotorModelos::MotorModelos(db::Connection& conn, TelaModelo tela) : conn_(conn), tela_(tela) {}

// The report goes first because it reads through the pipelines, and the pipelines before the
// queries they wrap. Each query drops its link to a data source before either map is cleared.
MotorModelos::~MotorModelos() {
  relatorio_.reset();
  pipelines_.clear();
  for (auto& [nome, q] : queries_) q->SetDataSource(nullptr);
  queries_.clear();
  fontes_.clear();
}

std::string MotorModelos::Prefixo() const {
  return tela_ == TelaModelo::Impressao ? "RBqry_" : "RBspd_";
}

// Queries marked PESQUISA are left out. Those without a master sort under 0, ahead of details with
// positive master ids, so CriaQuerys finds the master's source already built when it links such a
// detail. A query without a master comes back with an empty `master`.
std::vector<MotorModelos::Consulta> MotorModelos::Consultas(double id) const {
  auto s = conn_.Prepare(
      "SELECT Q.NOME, Q.COMANDO_SQL, QM.NOME NOME_MASTER FROM KAPRO.MODELO_DOCUMENTO_QUERY Q "
      "LEFT JOIN KAPRO.MODELO_DOCUMENTO_QUERY QM ON QM.ID_MODELO_DOCUMENTO_QUERY = "
      "Q.ID_QUERY_MASTER WHERE Q.ID_MODELO_DOCUMENTO = :ID AND NVL(Q.PESQUISA, 0) = 0 "
      "ORDER BY NVL(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY");
  s->SetParam(0, Variant(id));
  std::vector<Consulta> consultas;
  s->Execute();
  while (s->Next())
    consultas.push_back({s->Value(0).AsString(), s->Value(1).AsString(),
                         s->Value(2).IsNullOrEmpty() ? std::string() : s->Value(2).AsString()});
  return consultas;
}

// Builds one query at a time and stores it before going on to the next, so when PrepareReadOnly
// raises on a later query the earlier ones stay in the maps until they are released. Parameter
// definitions are loaded just for the printing screen; on the other one the list stays empty and
// the parameters keep what the query gave them.
void MotorModelos::CriaQuerys(char tipo, double id) {
  struct Parametro {
    std::string nome, tipo, padrao;
    bool interno;
  };
  std::vector<Parametro> parametros;
  if (tela_ == TelaModelo::Impressao) {
    auto s = conn_.Prepare(
        "SELECT NOME, TIPO, VALOR_DEFAULT, NVL(PARAMETRO_INTERNO, 0) FROM "
        "KAPRO.MODELO_DOCUMENTO_PARAMETRO WHERE ID_MODELO_DOCUMENTO = :ID ORDER BY ORDEM");
    s->SetParam(0, Variant(id));
    s->Execute();
    while (s->Next())
      parametros.push_back({s->Value(0).AsString(), s->Value(1).AsString(),
                            s->Value(2).IsNullOrEmpty() ? std::string() : s->Value(2).AsString(),
                            s->Value(3).AsFloat() != 0});
  }
  for (const Consulta& c : Consultas(id)) {
    // Refuses, before anything runs, SQL that would do more than read.
    conn_.PrepareReadOnly(c.sql);
    auto q = std::make_unique<data::Query>(&conn_);
    q->SQL.SetText(c.sql);
    for (const Parametro& p : parametros) {
      // A template may define parameters that this query's SQL does not use; they are skipped
      // here.
      data::Param* sql = q->GetParams().FindParam(p.nome);
      if (!sql) continue;
      try {
        const data::FieldType tipoSql = TipoParametro(p.tipo);
        // The type has to be set before the default, since AtribuiTexto converts the text by the
        // parameter's DataType. An internal parameter is typed but gets no default.
        if (tipoSql != data::FieldType::Unknown) sql->DataType = tipoSql;
        if (!p.interno) AtribuiTexto(*sql, p.padrao);
      } catch (const std::exception&) {
        // A parameter the template cannot type or default is left as it is.
      }
    }
    if (tela_ == TelaModelo::CTe && !c.master.empty()) {
      // A master that was not built leaves the detail without a data source instead of raising.
      auto master = fontes_.find("RBds_" + c.master);
      if (master != fontes_.end()) q->SetDataSource(master->second.get());
    }
    // The source and the pipeline keep the query's address; moving the unique_ptr into the map
    // does not move the query itself. Storing the query last also means that, when a name is
    // reused, the old pipeline and source go before the old query.
    auto fonte = std::make_unique<data::DataSource>(q.get());
    if (tipo == 'R') pipelines_["RBpp_" + c.nome] = std::make_unique<print::DataSetRows>(*q);
    fontes_["RBds_" + c.nome] = std::move(fonte);
    queries_[Prefixo() + c.nome] = std::move(q);
  }
}

// A parameter that matches no control keeps its current value, such as the template's default.
// Names match without regard to case and the first match in the map's order wins.
void MotorModelos::PreencheParametros(char, double id, const ValoresModelo& valores) {
  for (const Consulta& c : Consultas(id)) {
    data::Query* q = DataSet(Prefixo() + c.nome);
    if (!q) continue;
    q->Close();
    for (int i = 0; i < q->ParamCount(); ++i) {
      data::Param& p = q->GetParams()[i];
      for (const auto& [controle, valor] : valores.controles) {
        if (!Iguais(controle, p.Name())) continue;
        if (p.DataType == data::FieldType::DateTime)
          p.SetAsDateTime(valor.AsDateTime());
        else
          AtribuiTexto(p, valor.AsString());
        break;
      }
    }
  }
  for (const auto& [ordem, linhas] : valores.listas) {
    // Clearing before inserting leaves just the current lines under this ORDEM; an empty list
    // therefore empties it.
    LimpaClausulaIn(conn_, ordem);
    for (const std::string& linha : linhas) InsereClausulaIn(conn_, ordem, Variant(linha));
  }
}

void MotorModelos::LiberaQuerys(double id) {
  // The report may still be reading from a pipeline that is erased below.
  if (relatorio_) relatorio_->SetRows(nullptr);
  for (const Consulta& c : Consultas(id)) {
    pipelines_.erase("RBpp_" + c.nome);
    auto fonte = fontes_.find("RBds_" + c.nome);
    if (fonte != fontes_.end()) {
      // Details that follow this data set let go of it before its source goes.
      for (auto& [nome, q] : queries_)
        if (q->GetDataSource() == fonte->second.get()) q->SetDataSource(nullptr);
      fontes_.erase(fonte);
    }
    auto q = queries_.find(Prefixo() + c.nome);
    if (q != queries_.end()) {
      q->second->SetDataSource(nullptr);
      queries_.erase(q);
    }
  }
}

data::Query* MotorModelos::DataSet(const std::string& nome) const {
  auto achado = queries_.find(nome);
  return achado == queries_.end() ? nullptr : achado->second.get();
}

// Whether a top-level query exists is judged from the catalogue, not from the built data sets. A
// template with such a query but no rows gives an empty list, which CopiasModeloTexto turns into
// no copies, while nullopt gives one unfilled copy.
std::optional<std::vector<CamposTexto>> MotorModelos::Registros(double id) {
  std::vector<CamposTexto> registros;
  bool principal = false;
  for (const Consulta& c : Consultas(id)) {
    principal = principal || c.master.empty();
    data::Query* q = c.master.empty() ? DataSet(Prefixo() + c.nome) : nullptr;
    if (!q) continue;
    if (!q->Active()) q->Open();
    // First rewinds a data set that was already open and perhaps partly read.
    for (q->First(); !q->Eof(); q->Next()) {
      CamposTexto campos;
      for (int i = 0; i < q->FieldCount(); ++i)
        campos.emplace_back(
            QString::fromStdString(q->Fields(i).FieldName()).toUpper().toStdString(),
            q->Fields(i).AsString());
      registros.push_back(std::move(campos));
    }
  }
  if (!principal) return std::nullopt;
  return registros;
}

bool MotorModelos::Existe(const std::string& nome) const {
  return queries_.contains(nome) || fontes_.contains(nome) || pipelines_.contains(nome);
}

RelatorioModelo& MotorModelos::CriaRelatorio(double id, const ValoresModelo& valores) {
  // The old report is destroyed before the pipelines it points to are released.
  relatorio_.reset();
  LiberaQuerys(id);
  CriaQuerys('R', id);
  auto s = conn_.Prepare(
      "SELECT DESCRICAO, MODELO FROM KAPRO.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID");
  s->SetParam(0, Variant(id));
  s->Execute();
  // A template row that does not exist and one with a null MODELO raise the same error.
  if (!s->Next() || s->IsNull(1))
    throw Exception("O modelo " + FormatFloat("0", id) + " não tem layout cadastrado.");
  const std::string descricao = s->Value(0).AsString();
  const std::string layout = s->AsBlob(1);
  Pipelines pipelines;
  // Drops the five characters of "RBpp_", so "RBpp_Itens" is offered to the layout as "Itens". The
  // map holds pipelines of other templates too if those are still built.
  for (auto& [nome, pipeline] : pipelines_) pipelines[nome.substr(5)] = pipeline.get();
  relatorio_ = std::make_unique<RelatorioModelo>(layout, std::move(pipelines));
  if (relatorio_->Title.empty()) relatorio_->Title = descricao;
  // The report keeps pointers to the pipelines, so values bound after it was made still reach it.
  if (tela_ == TelaModelo::Impressao) PreencheParametros('R', id, valores);
  return *relatorio_;
}

void MotorModelos::VisualizaRelatorio(double id, const ValoresModelo& valores) {
  RelatorioModelo& relatorio = CriaRelatorio(id, valores);
  TF_Preview preview;
  preview.Execute(relatorio);
  // Releases the data objects; the report object itself stays until the next CriaRelatorio or the
  // destructor.
  LiberaQuerys(id);
}

void MotorModelos::ImprimeRelatorio(double id, const ValoresModelo& valores) {
  print::PrintReport(CriaRelatorio(id, valores));
  LiberaQuerys(id);
}

}  // namespace kapro::servicos
