/*
 * Keeps the console's constant mode table and a process-wide registry of the objects that carry
 * the modes out. A lookup by code scans the table and hands out a pointer to the static row, while
 * the Instala functions fill the registry, keyed by mode code for bodies and generators and with
 * one movement posting shared by the modes that need it. ModoDisponivel joins the two: the row's
 * body kind decides which registry entries must be present. Installation therefore has to come
 * before a mode is offered, and availability is worked out anew at each call. Nothing here locks
 * the registry, so installs and lookups on different threads need their own coordination.
 */
#include "ModosConsole.h"
#include <QHash>

namespace console {

namespace {

// The three sets that most of the report and file rows start from. A row that leaves one out
// spells its flags out instead: mode "4" takes DadosRegras without the structures, mode "8" only
// DadosApontamentos.
constexpr std::uint32_t kAtivacaoRelatorio = DadosEstruturas | DadosEventosApontamento | DadosRegras;
// What the two card modes, "1" and "G", have in common. Each adds DadosBancoHorasVazio in its own
// row, so neither asks for the hours-bank entries through DadosBancoHoras. A flag added here
// reaches both cards at once.
constexpr std::uint32_t kCartao = kAtivacaoRelatorio | DadosEventos | DadosListaEmpregados |
                                  DadosHorarios | DadosApontamentos | DadosEtiquetas;

// Columns: code, menu entry, caption, body, audit option, audit action, audit key; heights
// (as loaded, after the first activation), buttons' top, groups; data sets; body kind,
// report, ending; code range (employees, hours bank), structure filter, order, cut-off; what
// the run does besides (ExecucaoModo).
const std::array<ModoConsole, 15> kModos = {{
    {'1', "mnuCartaoPonto", "Cartão de Ponto", "ImprimeCartao", "612", "04", ChaveAuditoria::Periodo,
     7470, 7740, 6720,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame3", 3300}, {"Frame1", 4080}, {"Frame9", 6000}, {"chkColBH", 6780}}},
     kCartao | DadosBancoHorasVazio,
     Corpo::PorEmpregado, true, Fim::Saida, true, true, FiltroEstrutura::Combo, Ordem::Opcoes, Corte::DataFinal,
     {.transacao = true, .bloqueiaDias = true, .saldoBanco = SaldoBanco::DoBanco}},
    {'G', "mnuCartaoPontoOriginal", "Cartão de Ponto (ORIGINAL)", "ImprimeCartao", "632", "04", ChaveAuditoria::Periodo,
     7470, 7740, 6720,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame3", 3300}, {"Frame1", 4080}, {"Frame9", 6000}, {"chkColBH", 6780}}},
     kCartao | DadosBancoHorasVazio,
     Corpo::PorEmpregado, true, Fim::Saida, true, false, FiltroEstrutura::Combo, Ordem::Opcoes, Corte::DataFinal,
     {.gravaDias = false, .saldoBanco = SaldoBanco::Zero}},
    {'B', "MnuExtratoResumo", "Banco de Horas - Relatórios", "ExtratoBancoHoras", "624", "04", ChaveAuditoria::Periodo,
     7470, 7470, 6360,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame3", 2940}, {"Frame1", 3720}, {"Frame9", 5640}}},
     kAtivacaoRelatorio | DadosListaEmpregados | DadosBancoHoras,
     Corpo::PorEmpregado, true, Fim::Saida, false, true, FiltroEstrutura::Combo, Ordem::Opcoes, Corte::DataFinal,
     {.extrato = true, .saldoBanco = SaldoBanco::Zero}},
    {'E', "MnuEspelhoPonto", "Relatório Espelho de Ponto Eletrônico - Fiscal", "ImprimeEspelhoPonto", "627", "04",
     ChaveAuditoria::Periodo, 5835, 5835, 4860,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame1", 2940}}},
     kAtivacaoRelatorio | DadosJustificativas | DadosListaEmpregados | DadosApontamentos | DadosHorariosEmpregado,
     Corpo::PorEmpregado, true, Fim::Saida, true, false, FiltroEstrutura::Combo, Ordem::Configuracao, Corte::DataFinal},
    {'2', "MnuListagemApontamentos", "Listagem de Apontamentos", "ListaApontamentos", "611", "04", ChaveAuditoria::Periodo,
     9990, 9990, 9120,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame2", 2880}, {"Frame1", 6480}, {"Frame9", 8400}, {"chkColBH", 9180}}},
     kAtivacaoRelatorio | DadosJustificativas | DadosHorarios | DadosApontamentos,
     Corpo::PorEmpregado, true, Fim::Saida, false, false, FiltroEstrutura::Combo, Ordem::Opcoes, Corte::DataFinal,
     {.totais = Totais::DaListagem}},
    {'4', "MnuListagemInconsistencias", "Listagem de Inconsistências", "ListaApontamentos", "614", "04",
     ChaveAuditoria::Periodo, 4200, 4200, 3120,
     {{{"Frame8", 120}, {"Frame1", 1140}}},
     DadosRegras | DadosHorarios | DadosApontamentos,
     Corpo::PorEmpregado, true, Fim::Saida, false, false, FiltroEstrutura::Nenhum, Ordem::Configuracao, Corte::DataFinal},
    {'6', "MnuQuestionarioFaltas", "Questionário de Faltas", "ListaApontamentos", "616", "04", ChaveAuditoria::Periodo,
     5985, 5985, 4920,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame1", 2880}}},
     kAtivacaoRelatorio | DadosHorarios | DadosApontamentos,
     Corpo::PorEmpregado, true, Fim::Saida, false, false, FiltroEstrutura::Combo, Ordem::Configuracao, Corte::DataFinal,
     {.umDia = true, .avisoSemPagina = "Nenhum empregado com falta em %1"}},
    {'8', "MnuListagemHorariosTratados", "Listagem de Horários Tratados", "ListaHorariosTratados", "618", "04",
     ChaveAuditoria::Periodo, 4200, 4200, 3120,
     {{{"Frame8", 120}, {"Frame1", 1140}}},
     DadosApontamentos,
     Corpo::PorEmpregado, true, Fim::Saida, false, false, FiltroEstrutura::Nenhum, Ordem::Configuracao, Corte::DataFinal},
    {'9', "MnuListagemAcessos", "Listagem de Controle de Acessos", "ListaAcessos", "621", "04", ChaveAuditoria::Acesso,
     7470, 7470, 6360,
     {{{"Frame11", 120}, {"Frame14", 1980}, {"Frame1", 3720}, {"Frame9", 5640}}},
     DadosEstruturas | DadosControleAcessos,
     Corpo::PorEmpregado, true, Fim::Saida, false, false, FiltroEstrutura::Acesso, Ordem::Opcoes, Corte::Acesso,
     {.totais = Totais::ExtrasDaListagem}},
    {'0', "MnuComparaApontamento", "Comparação Acesso X Apontamento", "ComparaAcessoApontamento", "622", "04",
     ChaveAuditoria::DataCompara, 5460, 5460, 4440,
     {{{"Frame16", 120}, {"Frame1", 1500}, {"Frame9", 3720}}},
     DadosEstruturas | DadosControleAcessos | DadosPrimeiroApontamento,
     Corpo::PorEmpregado, true, Fim::Saida, false, false, FiltroEstrutura::Nenhum, Ordem::Configuracao, Corte::DataCompara},
    {'5', "MnuGerarHorarioTrabalho", "Gerar Horário de Trabalho", "GeraHorarioTrabalhado", "615", "05",
     ChaveAuditoria::Periodo, 6330, 6330, 5340,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame5", 2880}}},
     kAtivacaoRelatorio | DadosJustificativas | DadosListaEmpregados | DadosHorarios | DadosApontamentos,
     Corpo::PorEmpregado, false, Fim::FechaJanela, true, false, FiltroEstrutura::Combo, Ordem::Configuracao, Corte::DataFinal,
     {.transacao = true, .bloqueiaDias = true, .legendaPreparo = "Gerando Horários de Trabalho ..."}},
    {'3', "MnuGerarMovimentoMensal", "Gerar Movimento Mensal", "GeraMovimentoMensal", "613", "06", ChaveAuditoria::Periodo,
     5925, 5925, 4920,
     {{{"Frame8", 120}, {"Frame7", 1080}, {"Frame19", 3000}, {"Frame21", 4020}}},
     kAtivacaoRelatorio | DadosEventos | DadosMovimentoMensal | DadosListaEmpregados | DadosApontamentos,
     Corpo::PorEmpregado, false, Fim::FechaJanela, true, false, FiltroEstrutura::Combo, Ordem::Configuracao, Corte::DataFinal,
     {.transacao = true, .arquivoFolha = true}},
    {'7', "MnuGerarDiasTrabalhados", "Gerar Dias Trabalhados", "GravaMovimentoMensal", "617", "06",
     ChaveAuditoria::Presenca, 4710, 4710, 3600,
     {{{"Frame10", 120}}},
     kAtivacaoRelatorio | DadosMovimentoMensal | DadosApontamentos,
     Corpo::DiasTrabalhados, false, Fim::FechaJanela, false, false, FiltroEstrutura::Combo, Ordem::Configuracao, Corte::Presenca,
     {.transacao = true}},
    {'C', "MnuGerarArquivoAFDT", "Gerar Arquivo Fiscal - AFDT", "GeraArquivoAFDT", "625", "", ChaveAuditoria::DoGerador,
     2840, 2840, 1790,
     {{{"Label11", 120}, {"Frame8", 480}, {"Label13", 1440}}},
     kAtivacaoRelatorio,
     Corpo::Gerador, false, Fim::FechaJanela, false, false, FiltroEstrutura::Nenhum, Ordem::Configuracao, Corte::DataFinal},
    // The ACJEF's window also says where the overtime percentages come from (four lines).
    {'D', "MnuGerarArquivoACJEF", "Gerar Arquivo Fiscal - ACJEF", "GeraArquivoACJEF", "626", "", ChaveAuditoria::DoGerador,
     3750, 3750, 2700,
     {{{"Label11", 120}, {"Frame8", 480}, {"Label13", 1440}, {"lblPercentuaisHE", 1740}}},
     kAtivacaoRelatorio,
     Corpo::Gerador, false, Fim::FechaJanela, false, false, FiltroEstrutura::Nenhum, Ordem::Configuracao, Corte::DataFinal},
}};

// The registry's contents. The maps hold no null pointers, because installing nullptr removes the
// key, so a missing key and an uninstalled mode are the same state. The movement posting is a
// single slot and not a map: modes "3" and "7" share it.
struct Instalados {
    QHash<QChar, std::shared_ptr<CorpoConsole>> corpos;
    QHash<QChar, std::shared_ptr<GeradorConsole>> geradores;
    std::shared_ptr<MovimentoFolha> movimento;
};

// The registry is a local static, built at the first call, so an installer that runs during the
// static initialisation of another source file still finds it constructed. At namespace scope it
// could be used before its constructor had run.
Instalados& instalados() {
    static Instalados i;
    return i;
}

} // namespace

// Returns the table by reference: its rows are the very ones porCodigo points to, so addresses
// taken either way can be compared and stay valid for the whole program.
const std::array<ModoConsole, 15>& Modos() {
    return kModos;
}

// Compares exactly, so the letter codes are case-sensitive: 'G' finds the original card's row and
// 'g' gives nullptr. If two rows had the same code, the first would hide the second, so a new row
// needs a code of its own.
const ModoConsole* ModoConsole::porCodigo(QChar codigo) {
    for (const ModoConsole& m : kModos)
        if (QLatin1Char(m.codigo) == codigo)
            return &m;
    return nullptr;
}

// Only a text of exactly one character can be a code. The size test also guards at(0), which must
// not be called on an empty string: "" and "12" both give nullptr, and "1" goes on to the scan.
const ModoConsole* ModoConsole::porCodigo(const QString& codigo) {
    return codigo.size() == 1 ? porCodigo(codigo.at(0)) : nullptr;
}

} // namespace console

// The mode code is not checked against the table: a body filed under an unknown code is stored,
// but ModoDisponivel still answers false for it. Replacing a body drops only the registry's
// reference, so a caller holding the pointer from CorpoInstalado keeps the old body alive until it
// lets go.
void InstalaCorpo(QChar modo, std::shared_ptr<CorpoConsole> corpo) {
    if (corpo)
        console::instalados().corpos.insert(modo, std::move(corpo));
    else
        console::instalados().corpos.remove(modo);
}

// Works as InstalaCorpo does, on a map of its own: a body installed under "C" does not make that
// mode available, since its row asks for a generator.
void InstalaGerador(QChar modo, std::shared_ptr<GeradorConsole> gerador) {
    if (gerador)
        console::instalados().geradores.insert(modo, std::move(gerador));
    else
        console::instalados().geradores.remove(modo);
}

// Needs no branch for null: moving an empty pointer into the slot is itself the removal.
void InstalaMovimentoFolha(std::shared_ptr<MovimentoFolha> movimento) {
    console::instalados().movimento = std::move(movimento);
}

// QHash::value returns a default-made pointer for a missing key, so the caller gets null and the
// map gains no entry, as operator[] would give it.
std::shared_ptr<CorpoConsole> CorpoInstalado(QChar modo) {
    return console::instalados().corpos.value(modo);
}

std::shared_ptr<GeradorConsole> GeradorInstalado(QChar modo) {
    return console::instalados().geradores.value(modo);
}

std::shared_ptr<MovimentoFolha> MovimentoFolhaInstalado() {
    return console::instalados().movimento;
}

// The safe default for a body that names no columns: a column left out of the answer would reach
// the body with a fresh row's value instead of the stored one.
apontamento::Colunas CorpoConsole::ColunasLidas(const ContextoConsole&) const { return apontamento::TodasAsColunas(); }

// Assigning an empty registry drops the bodies, the generators and the movement posting together.
// A field added to Instalados is reset here without further change.
void LimpaCorposConsole() {
    console::instalados() = {};
}

// An unknown code is refused first, since the switch needs a row to read the body kind from.
bool ModoDisponivel(QChar modo) {
    const console::ModoConsole* m = console::ModoConsole::porCodigo(modo);
    if (!m)
        return false;
    // Generator and days-worked modes are settled inside the switch without looking at the
    // installed bodies. Per-employee modes leave it through the break and go on to the body test
    // below.
    switch (m->tipoCorpo) {
    case console::Corpo::Gerador:
        return GeradorInstalado(modo) != nullptr;
    case console::Corpo::DiasTrabalhados:
        return MovimentoFolhaInstalado() != nullptr;
    case console::Corpo::PorEmpregado:
        break;
    }
    if (!CorpoInstalado(modo))
        return false;
    // Mode "3" is the per-employee mode with a second requirement. With its body installed and no
    // movement posting it gives false; mode "2" with its body gives true whatever the posting is.
    return m->codigo != '3' || MovimentoFolhaInstalado() != nullptr;
}
