/*
 * Keeps a table of forms with keys of the demonstration database that open them, and prints the
 * forms a library really has beside those examples. The list of forms comes from the library
 * itself, through its export Ex_Host_Lista, and the table only adds the example, so a form without
 * a row is still listed. Asked for no library in particular, ListaFormsAbrir starts the program
 * again once per library and gathers the outputs; asked for one, it loads that library in this
 * process and ends the process when the list is written.
 */
#include "host/formularios_demo.h"

#include <QApplication>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "host/library.h"
#include "platform/ui/environment.h"

namespace kapro::host {

namespace {

// What the forms that ask the company's e-document server as they show need first: the demo's
// company sends through a local one.
constexpr const char* kServidorEdoc =
    "antes, o servidor local de documentos eletrônicos (erp-host edoc-servidor 8765); sem ele "
    "abre com \"Não foi possível localizar o certificado digital...\"";

// Keys of the fresh demo (init --demo) that open each form; the local servers a form asks as
// it shows are named in docs/host.md.
const FormDemo kForms[] = {
    {"TF_Titulo_Receber_Novo_Detalhe", "SEQUENCIAL_TITULO_RECEBER=5101"},
    {"TF_Titulo_Receber_Novo_Detalhe_Boleto", "SEQUENCIAL_TITULO_RECEBER=5101", nullptr, 1,
     "pede a data-base e a justificativa da impressão"},
    {"TF_Impressao_Cheque_Zamtro", ""},
    {"TF_Recebimento_Titulo", "CODIGO_CLIENTE=1000"},
    {"TF_Recebimento_Titulo_Banco", "CODIGO_CLIENTE=1000"},
    {"TF_Recebimento_Titulo_Banco_Detalhe", "CODIGO_CLIENTE=1000"},
    {"TF_Recebimento_Titulo_Cheque", "CODIGO_CLIENTE=100"},
    {"TF_Recebimento_Titulo_Conversao", "CODIGO_CLIENTE=1000"},
    {"TF_DevolucaoMercadoria", "CODIGO_CLIENTE=1000"},
    {"TF_Instrucao_Titulo", ""},
    {"TF_Instrucao_Titulo_Devolucao", "SEQUENCIAL_PEDIDO=5001 CODIGO_INSTRUCAO_COBRANCA=1"},
    {"TF_Titulo_Pagar", ""},
    {"TF_Titulo_Pagar_Detalhe", "SEQUENCIAL_TITULO_PAGAR=9104"},
    {"TF_Titulo_Pagar_Detalhe_Modalidade",
     "SEQUENCIAL_TITULO_PAGAR=9104 ID_TITULO_PAGAR_MODALIDADE=9204"},
    {"TF_Banco", ""},
    {"TF_Banco_Detalhe", "CODIGO_BANCO=237"},
    {"TF_MotivoDevolucao", ""},
    {"TF_Nota_Avulsa", "DATA_INICIAL=01/12/2026 DATA_FINAL=31/12/2026"},
    {"TF_Nota_Avulsa_Detalhe", "SEQUENCIAL_NOTA_SAIDA=5501 ABA=0"},
    {"TF_Rel_Nota_Avulsa_Certificado_Inspecao", "SEQUENCIAL_NOTA_SAIDA=4501"},
    {"TF_DevolucaoDigitacaoPedido", "PEDIDO=5601 TIPO=1",
     "um pedido de devolução novo: ao sair pergunta se deve gravá-lo", 2},
    {"TF_DevolucaoMercadoriaAssistente", "PEDIDO=5601 TIPO=0 INTEGRAL=0 QUEBRA_PESO=0 PAGINA=0",
     nullptr, 1, "um assistente: cada página diz o que seu passo faz"},
    {"TF_Solicita_Alteracao_Limite_Credito", ""},
    {"TF_ArquivoRemessaDetalhe", "SEQUENCIAL_REMESSA=900"},
    {"TF_ArquivoRetornoDetalhe", nullptr,
     "antes, o retorno do arquivo da demonstração (erp-host retorno DB CB281226.RET --conta 10)"},
    {"TF_DigitacaoPedido", ""},
    {"TF_DigitacaoPedidoDetalhe", "SEQUENCIAL_PEDIDO=39003"},
    {"TF_LiberacaoPreco", ""},
    {"TF_LiberacaoPrecoDetalhe", "ID_LIBERACAO_PRECO=39101"},
    {"TF_LiberacaoPrecoProduto", "CODIGO_ENTIDADE_CLIENTE=3901 DATA=01/12/2026"},
    {"TF_LiberacaoPrecoProdutoPadrao", ""},
    {"TF_Faturamento", "", nullptr, 1,
     "abre na aba Expedição (a empresa 1 expede à mão); na aba Faturamento, os romaneios "
     "pendentes de hoje, e os de hoje da demonstração estão todos liberados para faturar: "
     "marque Aptos a Faturar"},
    {"TF_Faturamento_Detalhe", "SEQUENCIAL_ROMANEIO=39880"},
    {"TF_Nota_Faturada", "SEQUENCIAL_ROMANEIO=5001"},
    {"TF_Nota_Faturada_Detalhe_Impressao", "SEQUENCIAL_ROMANEIO=3407 CODIGO_EMPRESA=1"},
    {"TF_DistribuicaoMarchant", "SEQUENCIAL_ROMANEIO=88100 CODIGO_CLIENTE=88201"},
    {"TF_Gera_Nota_Saida", "SEQUENCIAL_ROMANEIO=3601 EMPRESA=1 DATA=18/12/2025"},
    {"TF_Fretes_CTRC", ""},
    {"TF_Faturamento_Detalhe_Romaneio", "SEQUENCIAL_ROMANEIO=3601 FRETE=0 ABA=0"},
    {"TF_AdicionaPedidoRomaneio",
     "CODIGO_EMPRESA=1 DATA=01/12/2026 DATA_FINAL=31/12/2026 ROMANEIO=0"},
    {"TF_ManifestoCarga", ""},
    {"TF_IntegracaoMonitoramentoViagens", "CODIGO_EMPRESA=93 SEQUENCIAL_ROMANEIO=9793"},
    {"TF_LayoutNotaFiscal", ""},
    {"TF_Inutilizacao_CTe", "", nullptr, 1, "pede a faixa de números a inutilizar"},
    {"TF_CEP", "", nullptr, 1, "uma pesquisa: digita-se um CEP, uma rua ou uma cidade"},
    {"TF_ImprimeDocumento", "", nullptr, 1, "pergunta qual documento imprimir"},
    {"TF_Nota_Entrada_Novo", "ABA=0"},
    {"TF_Nota_Entrada_Detalhe_Novo", "SEQUENCIAL_NOTA_ENTRADA=95001 ABA=0"},
    {"TF_eDoc", "CODIGO_EMPRESA=1 ID_NOTA_FISCAL=0 SEQUENCIAL_ROMANEIO=4200", kServidorEdoc},
    {"TF_eDoc_NFSe", "CODIGO_EMPRESA=1 NOTAS=4251,4252,4253,4254", kServidorEdoc},
    {"TF_eDoc_CTeServidor", "CODIGO_EMPRESA=1 CTE=0", kServidorEdoc},
    {"TF_eDoc_CTe", nullptr,
     "antes, os componentes fiscais simulados (KAPRO_EDOC_PASTA_CONFIG=DB.componentes): "
     "CTE=0 VIAGEM=0"},
    {"TF_eDoc_MDFe", "CODIGO_EMPRESA=1 MDFES=7150,7151", kServidorEdoc},
    {"TF_AdicionaPedidoRomaneioCarregamento",
     "CODIGO_EMPRESA=1 DATA=01/12/2026 DATA_FINAL=31/12/2026 ROMANEIO=0"},
    {"TF_AprovacaoTituloPagarDetalhe", "SEQUENCIAL_TITULO_RECEBER=560301"},
    {"TF_DevolucaoExportacaoProdutosManual", "SEQUENCIAL_PEDIDO=5601"},
    {"TF_DigitacaoPedidoCancelamento", "SEQUENCIAL_PEDIDO=5601", nullptr, 1,
     "pede o motivo do cancelamento do pedido"},
    {"TF_DigitacaoPedidoConsultaSaldo",
     "CODIGO_EMPRESA=1 DATA= REGIAO_VENDA=391 CODIGO_EQUIPE_VENDA=0"},
    {"TF_DigitacaoPedidoCorteProduto", "SEQUENCIAL_ITEM_PEDIDO=560101"},
    {"TF_DigitacaoPedidoMover", "SEQUENCIAL_PEDIDO=39003 DESFAZER=0"},
    {"TF_DigitacaoPedidoSelecionaRomaneio", "FILTRO=R", nullptr, 1,
     "pede o romaneio, digitado ou pesquisado"},
    {"TF_DistribuicaoMarchantPeso", "SEQUENCIAL_ROMANEIO=88100 CODIGO_CLIENTE=88201"},
    {"TF_ExpedicaoLogin", ""},
    {"TF_ExpedicaoNovoConsultaClienteSefaz", "SEQUENCIAL_ROMANEIO=3601"},
    {"TF_FaturamentoRemessaFormacaoLote", "SEQUENCIAL_ROMANEIO=4200", nullptr, 1,
     "escolhe-se antes o pedido de exportação e a nota do lote; a demonstração não tem lote de "
     "exportação"},
    {"TF_Faturamento_Agrupar_Romaneios", "ROMANEIOS=4200"},
    {"TF_Faturamento_Nota_Saida", "SEQUENCIAL_ROMANEIO=5001 NOTA_SAIDA=5001"},
    {"TF_Faturamento_Nota_Saida_Item", "SEQUENCIAL_NOTA_SAIDA=5001 SEQUENCIAL_ITEM_SAIDA=500101"},
    {"TF_Faturamento_Romaneio", "ROMANEIO=4200"},
    {"TF_GerarFrete", "SEQUENCIAL_ROMANEIO=3404"},
    {"TF_HistoricoTransacaoPagamento", "SEQUENCIAL_PEDIDO=39001"},
    {"TF_MotivoDevolucaoDetalhe", "CODIGO_MOTIVO_DEVOLUCAO_VENDA=1"},
    {"TF_MsgRegraNaoLocalizada",
     "SEQUENCIAL_NOTA_ENTRADA=95001 FALTA_ICMS=1 FALTA_IPI=0 FALTA_PISCOFINS=0"},
    {"TF_MultiCTe", "SEQUENCIAL_ROMANEIO=4200"},
    {"TF_Nota_Avulsa_Detalhe_Documentos_Referenciados",
     "SEQUENCIAL_NOTA_SAIDA=5510 TIPO=1 DATA_INICIAL=01/12/2026 DATA_FINAL=31/12/2026"},
    {"TF_Nota_Avulsa_Detalhe_item_exportacao",
     "SEQUENCIAL_NOTA_SAIDA=5530 SEQUENCIAL_ITEM_NOTA_SERVICO=5530 ID_ITEM_NOTA_EXPORTACAO=5530"},
    {"TF_Nota_Entrada_Detalhe_Item_Processos",
     "SEQUENCIAL_ITEM_ENTRADA=95002 TIPO=P CODIGO_EMPRESA=1"},
    {"TF_Nota_Entrada_Detalhe_Item_RegrasImposto",
     "ID_PARAMETRO_IMP_ENT_ICMS=9001 ID_PARAMETRO_IMP_ENT_IPI=0 ID_PARAMETRO_IMP_ENT_PISCOFINS=0"},
    {"TF_Nota_Entrada_ExportarXml", "EMPRESA=1 DATA_INICIAL=01/09/2026 DATA_FINAL=30/09/2026"},
    {"TF_Nota_Faturada_CTRC", "SEQUENCIAL_ROMANEIO=4200", nullptr, 1,
     "pergunta como os conhecimentos de frete são gerados"},
    {"TF_Receituarios", "NOTAS=349001"},
    {"TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar", "SEQUENCIAL_TITULO_RECEBER=5101"},
    {"TF_VerificaPeso", "SEQUENCIAL_ROMANEIO=3403"},
    {"TF_eDocCancelamento", "SEQUENCIAL_ROMANEIO=4200", nullptr, 1,
     "pede a justificativa e o motivo do cancelamento das notas autorizadas"},
    {"TF_eDocContingenciaEPEC", "SEQUENCIAL_ROMANEIO=4200"},
    {"TF_eDocObservacao", "SEQUENCIAL_ROMANEIO=4200"},
    {"TF_Dados_XML_Novo",
     "CODIGO_EMPRESA=1 TIPO=NFe CHAVE=35261223456789000104550010000045671381502742 ARQUIVO= "
     "DATA_ENTRADA= CATEGORIA="},
    {"TF_DigitacaoPedidoDetalheProduto",
     "SEQUENCIAL_PEDIDO=39001 SEQUENCIAL_ITEM_PEDIDO=39011 ABA=0",
     "uma segunda janela de TF_DigitacaoPedidoDetalhe SEQUENCIAL_PEDIDO=39001"},
    {"TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao",
     "SEQUENCIAL_PEDIDO=39001 SEQUENCIAL_ITEM_PEDIDO=39012",
     "uma janela de TF_DigitacaoPedidoDetalheProduto SEQUENCIAL_PEDIDO=39001 "
     "SEQUENCIAL_ITEM_PEDIDO=39012 ABA=0"},
    {"TF_DigitacaoPedidoDetalheProdutoExportacao",
     "SEQUENCIAL_PEDIDO=41961 SEQUENCIAL_ITEM_PEDIDO=419611",
     "uma janela de TF_DigitacaoPedidoDetalheProduto SEQUENCIAL_PEDIDO=41961 "
     "SEQUENCIAL_ITEM_PEDIDO=419611 ABA=0"},
    {"TF_ExportacaoProdutosExpedidos", "PEDIDO_ORIGEM=41520 PEDIDO_DESTINO=41530"},
    {"TF_FaturamentoAntecipadoContainer", "SEQUENCIAL_ROMANEIO=3401",
     "uma segunda janela de TF_Faturamento, no seu romaneio 3401"},
    {"TF_Faturamento_Expedicao", "SEQUENCIAL_PEDIDO=89104"},
    {"TF_Fretes_CTRC_Detalhe", "ID_FRETE_CTRC=9801",
     "uma segunda janela de TF_Fretes_CTRC, no seu conhecimento 9801 de hoje"},
    {"TF_Fretes_CTRC_Titulo", "ID_FRETE_CTRC=9801",
     "uma segunda janela de TF_Fretes_CTRC, no seu conhecimento 9801 de hoje", 1,
     "pede os dados dos títulos do conhecimento de frete"},
    {"TF_HistoricoManifesto", "CHAVE=35261223456789000104550010000045671381502742 SINCRONIZAR=0"},
    {"TF_MensagemNossoNumero", "CODIGO_BANCO=778 SEQUENCIAL_CONTA_CORRENTE=7801"},
    {"TF_NotaAvulsaDetalheItemExportacaoRemessa",
     "SEQUENCIAL_NOTA_SAIDA=5530 SEQUENCIAL_ITEM_NOTA_SERVICO=5530 ID_ITEM_NOTA_EXPORTACAO=5531",
     "uma janela de TF_Nota_Avulsa_Detalhe_Item SEQUENCIAL_NOTA_SAIDA=5530 "
     "SEQUENCIAL_ITEM_NOTA_SERVICO=5530 ABA=0"},
    {"TF_Nota_Avulsa_Detalhe_Container", "SEQUENCIAL_NOTA_SAIDA=5513",
     "uma janela de TF_Nota_Avulsa_Detalhe SEQUENCIAL_NOTA_SAIDA=5513 ABA=0"},
    {"TF_Nota_Avulsa_Detalhe_Item",
     "SEQUENCIAL_NOTA_SAIDA=5501 SEQUENCIAL_ITEM_NOTA_SERVICO=5501 ABA=0",
     "uma segunda janela de TF_Nota_Avulsa_Detalhe SEQUENCIAL_NOTA_SAIDA=5501 ABA=0"},
    {"TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo",
     "CODIGO_EMPRESA=1 CHAVE=35261223456789000104550010000045671381502742 DATA_ENTRADA=18/12/2026 "
     "CATEGORIA=9501",
     "pergunta antes se deve incluir os adiantamentos do fornecedor", 2},
    {"TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo",
     "CODIGO_EMPRESA=1 CHAVE=35261223456789000104550010000045671381502742 DATA_ENTRADA=18/12/2026 "
     "CATEGORIA=9501",
     "pergunta antes se deve incluir os adiantamentos do fornecedor", 2},
    {"TF_Nota_Entrada_Detalhe_Item_Novo", "SEQUENCIAL_NOTA_ENTRADA=95001 ABA=0 PAGINA=0",
     "uma segunda janela de TF_Nota_Entrada_Detalhe_Novo SEQUENCIAL_NOTA_ENTRADA=95001 ABA=0"},
    {"TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo",
     "SEQUENCIAL_NOTA_ENTRADA=95001 TIPO=NS",
     "uma segunda janela de TF_Nota_Entrada_Detalhe_Novo SEQUENCIAL_NOTA_ENTRADA=95001 ABA=0, numa "
     "referência nova; ao sair pergunta se deve gravá-la",
     2, "um registro novo, digitado"},
    {"TF_PesagemJustificativaDivergenciaCarregamento", "SEQUENCIAL_ROMANEIO=3403 USUARIO=DEMO"},
    {"TF_RRelatorioNotaPromissoria", "SEQUENCIAL_CONVERSAO=5901"},
    {"TF_SEFAZ", "CODIGO_EMPRESA=1 CNPJ=41555666000177"},
    {"TF_Solicita_Alteracao_Limite_Credito_Detalhe", "CODIGO_CLIENTE=3901 ORIGEM=MA",
     "uma solicitação nova: ao sair pergunta se deve gravá-la", 2},
    {"TF_Titulo_Receber_Novo_Detalhe_Instrucao", "SEQUENCIAL_TITULO_RECEBER=5101",
     "uma segunda janela de TF_Titulo_Receber_Novo_Detalhe SEQUENCIAL_TITULO_RECEBER=5101, numa "
     "instrução nova; ao sair pergunta se deve gravá-la",
     2, "um registro novo, digitado"},
    {"TF_eDocImpressaoDocumentos", "CODIGO_EMPRESA=1 CTE=7420", kServidorEdoc},
    {"TF_eDoc_OrdemCompra", "CODIGO_EMPRESA=1 ID_ORDEM_COMPRA_GADO=4710", kServidorEdoc},
    {"TF_eDoc_Viagem", "CODIGO_EMPRESA=1 VIAGEM=7301", kServidorEdoc},
};

// The library's forms and their keys through its host entry, as lines "FORM<TAB>KEY...".
std::vector<std::string> FormsDaBiblioteca(const HostLibrary& library) {
  using LinhaFn = void (*)(const char*, void*);
  using ListaFn = void (*)(LinhaFn, void*);
  // The entry is looked up by name at run time, so the function type declared here must agree with
  // the library's own; the compiler cannot check it.
  const auto lista = library.FindAs<ListaFn>("Ex_Host_Lista");
  // ListaFormsAbrir catches this, prints it with the library's name and returns 1.
  if (!lista) throw Exception(library.Path() + " não exporta Ex_Host_Lista");
  std::vector<std::string> linhas;
  // The lambda captures nothing, because only such a lambda converts to the plain function pointer
  // the entry takes. The vector therefore travels through the void pointer and is cast back
  // inside. push_back builds a std::string from the text, so the library's buffer need not outlive
  // the call.
  lista([](const char* linha,
           void* destino) { static_cast<std::vector<std::string>*>(destino)->push_back(linha); },
        &linhas);
  // The lines keep the order in which the library reported them; nothing is sorted and duplicates
  // are not removed.
  return linhas;
}

}  // namespace

// The span points at the static table, so it stays valid for the whole run and copies nothing.
std::span<const FormDemo> FormsDemo() {
  return kForms;
}

// The result points into the static table: the caller must not free it, and must test for nullptr,
// which means the class has no row.
const FormDemo* FormDemoDe(std::string_view classe) {
  // The comparison is on the whole name and with case, so "TF_eDoc" does not find "TF_eDoc_CTe".
  // If a class had two rows, the first would be returned.
  const auto it = std::find_if(std::begin(kForms), std::end(kForms),
                               [&](const FormDemo& f) { return f.Classe == classe; });
  return it == std::end(kForms) ? nullptr : &*it;
}

// With an empty name this returns normally, 0 or 1. With a library's name it returns only on
// failure, with 1; on success the process ends inside the function, so a caller must not count on
// code that follows the call or on destructors of its own.
int ListaFormsAbrir(std::ostream& out, const std::string& biblioteca) {
  // Must come before the QApplication is built, which is when Qt picks its platform plugin. The
  // offscreen one needs no display, so the list also works on a machine without a screen. The runs
  // started below inherit the setting.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps a reference to argc and uses argv for as long as it lives;
  // both must outlast it.
  static int argc = 1;
  // A writable array, not a string literal, since argv holds pointers to non-const char.
  static char name[] = "erp-host";
  static char* argv[] = {name, nullptr};
  // Needed in both modes: applicationFilePath below requires an application object, and the
  // single-library mode loads a library of forms, whose widgets could not exist without one.
  QApplication app(argc, argv);
  if (biblioteca.empty()) {
    // Each library in a run of its own: a library is loaded once in a process.
    int resultado = 0;
    // The runs go one after another, so the output of the libraries never mixes and comes in this
    // order.
    for (const char* nome : {"Vendrix", "Finarel", "Bancora"}) {
      QProcess lista;
      // Starts this same executable with a library's name, which leads the new process to the
      // single-library branch below. The arguments go as a list, without a shell, so they need no
      // quoting.
      lista.start(QCoreApplication::applicationFilePath(), {"abrir", "--lista", nome});
      // Waits up to 120000 ms, two minutes, for one library, so the three together can take six at
      // worst. QProcess collects the output while it waits, so a long list does not block on a
      // full pipe.
      lista.waitForFinished(120000);
      // The bytes are passed on unchanged, so the accents in the examples arrive as the other run
      // wrote them.
      out << lista.readAllStandardOutput().toStdString();
      // Errors go to the process's error stream and not to out, which keeps the list itself fit to
      // be read by another program.
      std::cerr << lista.readAllStandardError().toStdString();
      // The status is tested as well as the code, because a run that crashed has no meaningful
      // exit code. A failure is only remembered: the remaining libraries are still listed, and the
      // final result is 1.
      if (lista.exitStatus() != QProcess::NormalExit || lista.exitCode() != 0) resultado = 1;
    }
    return resultado;
  }
  // Covers the loading, the missing entry and the writing of the lines, so a failure in any of
  // them is reported in one form.
  try {
    const auto library =
        HostLibrary::Load(HostLibrary::Resolve(biblioteca, ui::Env().HostFolder()));
    for (const std::string& linha : FormsDaBiblioteca(*library)) {
      // For a form without keys the line has no tab; find then gives npos and substr returns the
      // whole line.
      const std::string classe = linha.substr(0, linha.find('\t'));
      // The sizes tell whether a tab was found. "TF_Banco" is 8 characters in both, so there are
      // no keys; in "TF_Banco_Detalhe" followed by a tab and "CODIGO_BANCO" the class has 16, and
      // the keys start at 17. Without the test, substr would throw for a line without a tab.
      std::string chaves =
          classe.size() < linha.size() ? linha.substr(classe.size() + 1) : std::string();
      // Tabs separate the columns of the output, so the ones between keys become spaces; otherwise
      // a form with three keys would spill into extra columns.
      std::replace(chaves.begin(), chaves.end(), '\t', ' ');
      const FormDemo* demo = FormDemoDe(classe);
      // Three cases, and the null row must be tested first. A null Chaves means no key can be
      // offered, and the row must then have a Motivo, since it is appended unchecked. An empty
      // Chaves is different: the form opens without keys, as TF_Banco does, and the example column
      // is left empty.
      std::string exemplo = demo == nullptr           ? "- nenhuma chave da demonstração ainda"
                            : demo->Chaves == nullptr ? std::string("- ") + demo->Motivo
                                                      : std::string(demo->Chaves);
      // Here Motivo is a remark beside usable keys. The test on Chaves keeps it from appearing
      // twice, as the case without keys has already used it as the example.
      if (demo != nullptr && demo->Chaves != nullptr && demo->Motivo != nullptr)
        exemplo += std::string(" (") + demo->Motivo + ")";
      // Can follow the remark above: TF_Fretes_CTRC_Titulo has both, so its key is followed by two
      // pairs of parentheses, the second starting with "sem dados:".
      if (demo != nullptr && demo->Chaves != nullptr && demo->SemDados != nullptr)
        exemplo += std::string(" (sem dados: ") + demo->SemDados + ")";
      // Four columns: library as typed by the caller, form, the keys it takes and the example. The
      // tabs are written even when a column is empty, so the positions stay fixed.
      out << biblioteca << "\t" << classe << "\t" << chaves << "\t" << exemplo << "\n";
    }
    // Has to happen before _Exit, which does not flush C++ streams; without it the end of the list
    // could be lost, above all when the output is a pipe.
    out.flush();
  } catch (const std::exception& e) {
    std::cerr << "erp-host: " << biblioteca << ": " << e.what() << "\n";
    // Lines already written stay in out, so a failure midway can leave a partial list together
    // with the result 1.
    return 1;
  }
  // The library stays loaded until the process ends: its globals go with it.
  std::_Exit(0);
}

}  // namespace kapro::host
