/*
 * Keeps the fixed tables of menus and windows and answers lookups on them. Each row of kEntradas
 * ties a window, and its mode where it has one, to its menu, permission position, toolbar words
 * and audit codes. MenusCatalogo and CatalogoJanelas hand out the whole tables, while the two
 * EntradaJanela forms scan the rows from the top and return the first match. The tables are
 * constant and static, so the spans and pointers given out stay valid for the whole run and nobody
 * frees them.
 */
#include "CatalogoJanelas.h"

namespace {

// The place of a menu here is the number its entries carry in their menu column: 3 is
// MnuControleAcessos, for example. Inserting or moving a menu means renumbering those rows. The
// "&" marks the access key, and the six in use (C, A, R, O, B, F) are all different.
const MenuCatalogo kMenus[] = {
    {"MnuCadastros", "&Cadastros"},
    {"MnuApontamentos", "&Apontamentos"},
    {"MnuRelatorios", "&Relatórios"},
    {"MnuControleAcessos", "C&ontrole de Acessos"},
    {"MnuBancoHoras", "&Banco de Horas"},
    {"MnuFerramentas", "&Ferramentas"},
};

// The toolbar words of each kind of window.
const char* const kRegistro = "primeiro anterior proximo ultimo procurar grade ficha incluir "
                              "alterar excluir gravar confirmar cancelar imprimir terminar";
// The words of kRegistro plus filtrar and reclassificar. The literals are joined with nothing
// between them, so the blank at the end of a piece is what separates its last word from the next;
// without it "reclassificar" and "grade" would become one word.
const char* const kEmpregados = "primeiro anterior proximo ultimo procurar filtrar reclassificar "
                                "grade ficha incluir alterar excluir gravar confirmar cancelar "
                                "imprimir terminar";
// The words of kRegistro without imprimir.
const char* const kSemImprimir = "primeiro anterior proximo ultimo procurar grade ficha incluir "
                                 "alterar excluir gravar confirmar cancelar terminar";
// Moves, searches, saves and prints, but has no word to insert, change or delete.
const char* const kRelatorio = "primeiro anterior proximo ultimo procurar gravar confirmar "
                               "cancelar imprimir terminar";
const char* const kImportacao = "confirmar cancelar terminar";
const char* const kTerminar = "terminar";

using T = TipoPermissao;
// One-letter names keep the kind column of the table narrow. G takes five positions starting at
// posicao, F takes that one alone, and N goes with posicao 0.
constexpr T G = T::Grupo;
constexpr T F = T::Flag;
constexpr T N = T::Nenhuma;

// Row order matters: the lookups return the first match. A G row uses its position and the next
// four, so FrmHorarios holds 1 to 5 and the next row starts at 6; FrmEventosFiscal holds 106 to
// 110, out of sequence. Some positions are shared: 81 gates both calculations and the clearing, 79
// both clock imports, and 64 lies inside the employees' group 63 to 67, where it is the insert
// position. Fill rotina and opcao together or leave both null, because CodigosDaJanela tests only
// rotina.
const EntradaCatalogo kEntradas[] = {
    // window, mode, menu, entry, caption, position, kind, separator, words, routine, option
    {"FrmHorarios", nullptr, 0, "MnuHorarios", "&Horários de Trabalho", 1, G, false, kRegistro, "01", "006"},
    {"FrmFeriadosNacionais", nullptr, 0, "MnuFeriadosNacionais", "&Feriados Nacionais", 6, F, false, kTerminar, "01", "010"},
    {"FrmRelogiosPonto", nullptr, 0, "MnuRelogiosPonto", "&Relógios de Ponto", 7, G, false, kRegistro, "08", "619"},
    {"FrmLayOutRelogio", nullptr, 0, "MnuLayOutRelogio", "&LayOut do Relógio", 12, G, false, kRegistro, "08", "600"},
    {"FrmRegrasApontamento", nullptr, 0, "MnuRegrasApontamento", "Regras A&pontamento", 17, G, false, kRegistro, "08", "601"},
    {"FrmEventosApontamento", nullptr, 0, "MnuEventosApontamento", "&Eventos Apontamento", 22, G, false, kRegistro, "08", "602"},
    {"FrmJustificativas", nullptr, 0, "MnuJustificativasAbonos", "&Justificativas / Abonos", 27, G, false, kRegistro, "08", "603"},
    {"FrmEstados", nullptr, 0, "MnuEstados", "U&nidades da Federação", 32, G, false, kRegistro, "01", "029"},
    {"FrmCargos", nullptr, 0, "MnuCargoFuncao", "&Cargos /  Funções", 37, G, false, kRegistro, "01", "002"},
    {"FrmSituacaoRAIS", nullptr, 0, "MnuSituacaoRAIS", "&Situação do Empregado", 42, G, false, kRegistro, "01", "026"},
    {"FrmCausaRescisao", nullptr, 0, "MnuCausasRescisao", "Causas Resc&isão", 47, G, false, kRegistro, "01", "015"},
    {"FrmEventosFiscal", nullptr, 0, "MnuDescricaoEventos", "Descrição E&ventos", 106, G, true, kRegistro, "01", "003"},
    {"FrmEmpresasApontamento", nullptr, 0, "MnuEmpresas", "E&mpresas", 52, G, false, kRegistro, "01", "031"},
    {"FrmTransferenciaApontamento", nullptr, 0, "MnuTransferencias", "&Transferências", 64, F, false, nullptr, "01", "032"},
    {"FrmFeriadosRegionais", nullptr, 0, "MnuFeriadosRegionais", "Feria&dos Regionais", 57, F, false, kTerminar, "01", "033"},
    {"FrmEstruturaOrganizacional", nullptr, 0, "MnuEstruturaOrganizacional", "Estrutura &Organizacional", 58, G, false, kRegistro, "01", "034"},
    {"FrmEmpregadosApontamento", nullptr, 0, "MnuEmpregados", "Empre&gados", 63, G, false, kEmpregados, "01", "036"},
    {"FrmAfastamentos", nullptr, 0, "MnuAfastamentos", "&Afastamentos", 68, G, false, kRegistro, "01", "041"},
    {"FrmUsuariosApontamento", nullptr, 0, "MnuUsuarios", "&Usuários", 73, G, false, kRegistro, "01", "072"},

    {"FrmEscalaFolga", nullptr, 1, "MnuEscalaFolga", "&Escala de Folga", 78, F, false, kSemImprimir, "08", "604"},
    {"FrmImportarArquivoRelogio", "1", 1, "MnuImportacaoRelogio", "&Importação do Relógio", 79, F, false, kImportacao, "08", "605"},
    {"FrmHorariosTrabalhados", nullptr, 1, "MnuManutencaoHorarios", "&Manutenção nos Horários", 80, F, false, kSemImprimir, "08", "606"},
    {"FrmImportarArquivoRelogio", "2", 1, "MnuCalculoApontamento", "&Cálculo do Apontamento", 81, F, false, kImportacao, "08", "607"},
    {"FrmJustificarApontamento", nullptr, 1, "MnuLancamentoAbonos", "&Lançamento de Abonos", 82, F, false, kSemImprimir, "08", "608"},
    {"FrmJustificarColetiva", "1", 1, "MnuAbonoColetivo", "&Abono Coletivo / Pré-Abono", 83, F, false, kSemImprimir, "08", "609"},
    {"FrmJustificarColetiva", "2", 1, "MnuImportacaoEmpreita", "Im&portação de Empreita", 84, F, false, kSemImprimir, "08", "610"},
    {"FrmCartaoPonto", "3", 1, "MnuGerarMovimentoMensal", "&Gerar Movimento Mensal", 85, F, false, nullptr, "08", "613"},
    {"FrmCartaoPonto", "5", 1, "MnuGerarHorarioTrabalho", "Gerar &Horário de Trabalho", 86, F, false, nullptr, "08", "615"},
    {"FrmCartaoPonto", "7", 1, "MnuGerarDiasTrabalhados", "Gerar &Dias Trabalhados", 87, F, false, nullptr, "08", "617"},
    // The clearing deletes every employee's day rows: it takes the calculation's right.
    {"FrmJustificarColetiva", "3", 1, "mnuLimparApontamentos", "Limpa&r Apontamentos", 81, F, false, kSemImprimir, "08", "629"},
    {"FrmCartaoPonto", "C", 1, "MnuGerarArquivoAFDT", "Gerar Arquivo A&FDT", 88, F, false, nullptr, "08", "625"},
    {"FrmCartaoPonto", "D", 1, "MnuGerarArquivoACJEF", "Gerar Arquivo AC&JEF", 89, F, false, nullptr, "08", "626"},
    {"FrmImportarArquivoRelogio", "4", 1, "MnuCalculoOriginal", "Cálc&ulo do Apont. Original", 81, F, false, kImportacao, "08", "631"},
    {"FrmImportarArquivoRelogio", "5", 1, "MnuImportarRelogioOriginal", "Importar Rel&ógio Original", 79, F, false, kImportacao, "08", "632"},

    {"FrmCartaoPonto", "2", 2, "MnuListagemApontamentos", "&Listagem de Apontamentos", 90, F, false, nullptr, "08", "611"},
    {"FrmCartaoPonto", "1", 2, "mnuCartaoPonto", "&Cartão de Ponto", 91, F, false, nullptr, "08", "612"},
    {"FrmCartaoPonto", "4", 2, "MnuListagemInconsistencias", "Listagem de &Inconsistências", 92, F, false, nullptr, "08", "614"},
    {"FrmCartaoPonto", "6", 2, "MnuQuestionarioFaltas", "&Questionário de Faltas", 93, F, false, nullptr, "08", "616"},
    {"FrmCartaoPonto", "8", 2, "MnuListagemHorariosTratados", "Listagem de Horários &Tratados", 94, F, false, nullptr, "08", "618"},
    {"FrmCartaoPonto", "E", 2, "MnuEspelhoPonto", "&Espelho de Ponto - Fiscal", 95, F, false, nullptr, "08", "627"},
    {"FrmRelAbsenteismo", nullptr, 2, "MnuAbsenteismo", "Controle &Presenças/Faltas/Abonos", 0, N, false, nullptr, "08", "629"},
    {"FrmCartaoPonto", "G", 2, "mnuCartaoPontoOriginal", "Cartão de Ponto &Original", 0, N, false, nullptr, "08", "632"},

    {"FrmImportarArquivoRelogio", "3", 3, "MnuImportacaoControleAcessos", "&Importação do Relógio", 96, F, false, kImportacao, "08", "620"},
    {"FrmCartaoPonto", "9", 3, "MnuListagemAcessos", "&Listagem de Acessos", 97, F, false, nullptr, "08", "621"},
    {"FrmCartaoPonto", "0", 3, "MnuComparaApontamento", "&Compara c/ Apontamento", 98, F, false, nullptr, "08", "622"},

    {"FrmBancoHorasLancamentos", nullptr, 4, "MnuLancamentosBancoHoras", "&Lançamentos", 99, F, false, kSemImprimir, "08", "623"},
    {"FrmCartaoPonto", "B", 4, "MnuExtratoResumo", "&Extrato / Resumo", 100, F, false, nullptr, "08", "624"},

    {"FrmImpressora", nullptr, 5, "MnuConfigurarImpressora", "Configurar &Impressora", 101, F, false, kTerminar, "11", "754"},
    {"FrmCalculadora", nullptr, 5, "MnuCalculadora", "&Calculadora", 102, F, false, kTerminar, nullptr, nullptr},
    {"FrmCracha", nullptr, 5, "MnuEmissaoCrachas", "&Emissão de Crachás", 103, F, false, nullptr, nullptr, nullptr},
    {nullptr, nullptr, 5, "MnuVerificaEstruturaBD", "&Verifica Estrutura BD", 104, F, false, nullptr, nullptr, nullptr},
    {"FrmComandosSQL", nullptr, 5, "MnuComandosSQL", "Comandos &SQL", 105, F, false, kTerminar, "11", "764"},

    // Windows that no menu entry opens.
    {"frmRelatorio", nullptr, -1, nullptr, nullptr, 0, N, false, kRelatorio, nullptr, nullptr},
    {"FrmSelEmpresa", nullptr, -1, nullptr, nullptr, 0, N, false, nullptr, nullptr, nullptr},
    {"FrmLoginPonto", nullptr, -1, nullptr, nullptr, 0, N, false, nullptr, "00", "000"},
};

} // namespace

// Splits the words at blanks, so "confirmar cancelar terminar" gives three items, and doubled
// blanks add no empty one. A window outside the dispatch gives an empty list; to tell it apart
// from a window with no words, test palavras itself. The words are plain ASCII, which is why
// Latin-1 decoding is enough.
QStringList EntradaCatalogo::PalavrasBarra() const {
    return palavras ? QString::fromLatin1(palavras).split(QLatin1Char(' '), Qt::SkipEmptyParts)
                    : QStringList();
}

std::span<const MenuCatalogo> MenusCatalogo() { return kMenus; }

std::span<const EntradaCatalogo> CatalogoJanelas() { return kEntradas; }

// For a window with several modes this gives whichever row stands first: FrmCartaoPonto gives the
// row of mode "3", position 85 and option "613". A caller that needs the facts of one mode must
// use the form that takes it. The comparison is exact, upper and lower case included.
const EntradaCatalogo* EntradaJanela(const QString& nome) {
    // The structure check row has no window name. Testing for null first keeps an empty name from
    // matching it.
    for (const EntradaCatalogo& e : kEntradas)
        if (e.janela && nome == QLatin1String(e.janela))
            return &e;
    return nullptr;
}

// A row without a mode accepts whatever mode is given, so FrmCargos is found with or without one.
// A row with a mode needs the same text: FrmImportarArquivoRelogio with "4" passes over the rows
// "1" and "2" and stops at position 81, option "631".
const EntradaCatalogo* EntradaJanela(const QString& nome, const QString& modo) {
    for (const EntradaCatalogo& e : kEntradas)
        if (e.janela && nome == QLatin1String(e.janela)
            && (!e.modo || modo == QLatin1String(e.modo)))
            return &e;
    // Also reached when a window with modes is asked for with an empty or unknown one;
    // CodigosDaJanela then has no value and the audit codes in force stay as they are.
    return nullptr;
}
