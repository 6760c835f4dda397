/*
 * Holds the layout of the user permission grid, checks the lists of companies and structures a
 * user may see, and finds out whether an administrator remains. A user's permissions are one text
 * with a character per position, and the row table is the single source for which menu and column
 * a position belongs to. From it a second table, indexed by position, is built once and answers
 * the look-ups by box. The administrator queries read the stored texts through the same positions,
 * so moving a row changes the meaning of permissions already saved.
 */
#include "RegrasUsuario.h"
#include "core/CatalogoJanelas.h"
#include "core/ListasPermitidas.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace {

// The one table of the grid: every row in position order. The box indexes follow from the
// order: a group takes the next index of C, A, E and L, and every page-0 row the next of I.
constexpr LinhaPermissao kLinhas[] = {
    {1, true, 0, 0, "", "Horários de Trabalho", "MnuHorarios"},
    {6, false, 0, 0, "", "Feriados Nacionais", "MnuFeriadosNacionais"},
    {7, true, 0, 0, "", "Relógios de Ponto", "MnuRelogiosPonto"},
    {12, true, 0, 0, "", "Lay-Out do Relógio", "MnuLayOutRelogio"},
    {17, true, 0, 0, "", "Regras Apontamento", "MnuRegrasApontamento"},
    {22, true, 0, 0, "", "Eventos Apontamento", "MnuEventosApontamento"},
    {27, true, 0, 0, "", "Justificativas/ Abonos", "MnuJustificativasAbonos"},
    {32, true, 0, 0, "", "Unidades Federação", "MnuEstados"},
    {37, true, 0, 0, "", "Cargos / Funções", "MnuCargoFuncao"},
    {42, true, 0, 0, "", "Situação Empregado", "MnuSituacaoRAIS"},
    {47, true, 0, 0, "", "Causas Rescisão", "MnuCausasRescisao"},
    {52, true, 0, 1, "", "Empresas", "MnuEmpresas"},
    {57, false, 0, 1, "", "Feriados Regionais", "MnuFeriadosRegionais"},
    {58, true, 0, 1, "", "Estrutura Organizac.", "MnuEstruturaOrganizacional"},
    {63, true, 0, 1, "", "Empregados", "MnuEmpregados"},
    {68, true, 0, 1, "", "Afastamentos", "MnuAfastamentos"},
    {73, true, 0, 1, "", "Usuários", "MnuUsuarios"},
    {78, false, 1, 0, "Apontamentos", "Escala de Folga", "MnuEscalaFolga"},
    {79, false, 1, 0, "Apontamentos", "Importação do Relógio", "MnuImportacaoRelogio"},
    {80, false, 1, 0, "Apontamentos", "Manutenção nos Horários", "MnuManutencaoHorarios"},
    {81, false, 1, 0, "Apontamentos", "Cálculo do Apontamento", "MnuCalculoApontamento"},
    {82, false, 1, 0, "Apontamentos", "Lançamento de Abonos", "MnuLancamentoAbonos"},
    {83, false, 1, 0, "Apontamentos", "Abono Coletivo / Pré-Abono", "MnuAbonoColetivo"},
    {84, false, 1, 0, "Apontamentos", "Importação de Empreita", "MnuImportacaoEmpreita"},
    {85, false, 1, 0, "Apontamentos", "Gerar Movimento Mensal", "MnuGerarMovimentoMensal"},
    {86, false, 1, 0, "Apontamentos", "Gerar Horário de Trabalho", "MnuGerarHorarioTrabalho"},
    {87, false, 1, 0, "Apontamentos", "Gerar Dias Trabalhados", "MnuGerarDiasTrabalhados"},
    {88, false, 1, 1, "", "AFDT - Arquivo Fiscal", "MnuGerarArquivoAFDT"},
    {89, false, 1, 1, "", "ACJEF - Arquivo Fiscal", "MnuGerarArquivoACJEF"},
    {90, false, 1, 1, "Relatórios", "Listagem de Apontamentos", "MnuListagemApontamentos"},
    {91, false, 1, 1, "Relatórios", "Cartão de Ponto", "mnuCartaoPonto"},
    {92, false, 1, 1, "Relatórios", "Listagem de Inconsistências", "MnuListagemInconsistencias"},
    {93, false, 1, 1, "Relatórios", "Questionário de Faltas", "MnuQuestionarioFaltas"},
    {94, false, 1, 1, "Relatórios", "Listagem Horários Tratados", "MnuListagemHorariosTratados"},
    {95, false, 1, 1, "Relatórios", "Espelho do Ponto - Fiscal", "MnuEspelhoPonto"},
    {96, false, 2, 0, "Acessos", "Importação do Relógio", "MnuImportacaoControleAcessos"},
    {97, false, 2, 0, "Acessos", "Listagem de Acessos", "MnuListagemAcessos"},
    {98, false, 2, 0, "Acessos", "Compara c/ Apontamento", "MnuComparaApontamento"},
    {99, false, 2, 0, "Banco de Horas", "Lançamentos", "MnuLancamentosBancoHoras"},
    {100, false, 2, 0, "Banco de Horas", "Extrato / Resumo", "MnuExtratoResumo"},
    {101, false, 2, 1, "Ferramentas", "Configurar Impressora", "MnuConfigurarImpressora"},
    {102, false, 2, 1, "Ferramentas", "Calculadora", "MnuCalculadora"},
    {103, false, 2, 1, "Ferramentas", "Emissão de Crachás", "MnuEmissaoCrachas"},
    {104, false, 2, 1, "Ferramentas", "Verifica Estrutura BD", "MnuVerificaEstruturaBD"},
    {105, false, 2, 1, "Ferramentas", "Comandos SQL", "MnuComandosSQL"},
    {106, true, 0, 1, "", "Descrição Eventos", "MnuDescricaoEventos"},
};

using Caixas = std::array<CaixaPermissao, kPosicoesPermissao>;

// Spreads the rows over the positions. A group fills five in a row from its own position, in the
// order consultation, inclusion, alteration, exclusion, listing, and another row fills one. The
// group at 106 thus ends at 110. The entries point into kLinhas, which lives as long as the
// program.
const Caixas& caixas() {
    static const Caixas tabela = [] {
        Caixas t{};
        // Inclusion has its own counter because single rows of page 0 use it too. Position 1 opens
        // with index 0 in both, position 6 takes inclusion 1 alone, and the group at 7 then has
        // index 1 for consultation but 2 for inclusion.
        int registro = 0, inclusao = 0, processo = 0;
        for (const LinhaPermissao& l : kLinhas) {
            auto poe = [&](int deslocamento, ColunaPermissao c, int indice) {
                // Positions count from 1 and the array from 0: the group at 7 with a shift of 2
                // lands in slot 8, which is position 9.
                t[static_cast<size_t>(l.posicao - 1 + deslocamento)] = {c, indice, &l};
            };
            if (l.grupo) {
                poe(0, ColunaPermissao::Consulta, registro);
                poe(1, ColunaPermissao::Inclusao, inclusao++);
                poe(2, ColunaPermissao::Alteracao, registro);
                poe(3, ColunaPermissao::Exclusao, registro);
                poe(4, ColunaPermissao::Listagem, registro);
                ++registro;
            } else if (l.pagina == 0) {
                poe(0, ColunaPermissao::Inclusao, inclusao++);
            } else {
                poe(0, ColunaPermissao::Processo, processo++);
            }
        }
        return t;
    }();
    return tabela;
}

// Accepts only 0 to 9, since QChar::isDigit would also take digits of other scripts. An empty text
// is not a number, which is how ConfereLista catches a missing code.
bool soDigitos(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

struct MensagensLista {
    // Apart from `nenhum`, the texts end in an open parenthesis, and the user of the message adds
    // the code and closes it.
    QString nenhum, invalido, naoEncontrado, faixaInvertida;
};

const MensagensLista& mensagens(TipoLista tipo) {
    static const MensagensLista empresas{
        QStringLiteral("Nenhuma Empresa encontrada no Sistema!"),
        QStringLiteral("Código de Empresa Inválido! ("),
        QStringLiteral("Empresa não encontrada! ("),
        QStringLiteral("Faixa de Empresas Inválida! (")};
    static const MensagensLista estruturas{
        QStringLiteral("Nenhuma Estrutura Organizacional econtrada nesta Empresa!"),
        QStringLiteral("Código da Estrutura Organizacional Inválido! ("),
        QStringLiteral("Estrutura Organizacional não encontrada! ("),
        QStringLiteral("Faixa de Estruturas Organizacionais Inválida! (")};
    return tipo == TipoLista::Empresas ? empresas : estruturas;
}

QString invalido(TipoLista tipo, const QString& codigo) {
    return mensagens(tipo).invalido + codigo +
           QStringLiteral(") Somente são permitidos neste campo: 0123456789 , -");
}

bool existe(TipoLista tipo, const QString& codigo, const QStringList& existentes) {
    // Structure codes are compared as text, so leading zeros count. Company codes are compared by
    // value further down, so "007" finds 7, and one too large for 64 bits is taken as not found.
    if (tipo == TipoLista::Estruturas)
        return existentes.contains(codigo);
    bool ok = false;
    const qlonglong n = codigo.toLongLong(&ok);
    if (!ok)
        return false;
    for (const QString& e : existentes)
        if (e.toLongLong() == n)
            return true;
    return false;
}

} // namespace

QString NomeColuna(ColunaPermissao c) {
    // Indexed by the value of ColunaPermissao, so the names must keep the order of that
    // enumeration, as must the letters in LetraColuna.
    static const char* const nomes[] = {"chkConsulta", "chkInclusao", "chkAlteracao",
                                        "chkExclusao", "chkListagem", "chkProcesso"};
    return QLatin1String(nomes[static_cast<int>(c)]);
}

QString LetraColuna(ColunaPermissao c) {
    return QString(QLatin1Char("CIAELP"[static_cast<int>(c)]));
}

int TamanhoColuna(ColunaPermissao c) {
    // These figures are the box counts that kLinhas yields: 16 groups, two more single rows on
    // page 0 for inclusion, and 28 rows on the other pages. A row added to the table must be
    // counted here as well.
    switch (c) {
    case ColunaPermissao::Inclusao: return 18;
    case ColunaPermissao::Processo: return 28;
    default: return 16;
    }
}

std::span<const LinhaPermissao> LinhasPermissao() { return kLinhas; }

QList<const LinhaPermissao*> LinhasNaTela(int pagina, int lado) {
    QList<const LinhaPermissao*> r;
    for (const LinhaPermissao& l : kLinhas)
        if (l.pagina == pagina && l.lado == lado)
            r << &l;
    // The event description row has the highest position, 106, so it comes last in the table, but
    // on the right side of the first page it is shown at the top, before the companies.
    if (pagina == 0 && lado == 1 && !r.isEmpty())
        r.prepend(r.takeLast());
    return r;
}

const CaixaPermissao& CaixaDaPosicao(int posicao) {
    // Valid positions start at 1. Position 0 wraps to a huge index, and at() then throws instead
    // of reading outside the table.
    return caixas().at(static_cast<size_t>(posicao - 1));
}

QList<int> PosicoesDaColuna(ColunaPermissao c) {
    QList<int> r;
    for (int k = 1; k <= kPosicoesPermissao; ++k)
        if (CaixaDaPosicao(k).coluna == c)
            r << k;
    return r;
}

FlagsPermissao LeFlagsPermissao(const QString& permissoes) {
    FlagsPermissao f{};
    for (int k = 0; k < kPosicoesPermissao; ++k)
        f[static_cast<size_t>(k)] = PermissaoConcedida(permissoes, k + 1);
    return f;
}

// Writes the flags in position order, one letter each, so slot 0 becomes the character of position
// 1, the same pairing LeFlagsPermissao uses.
QString MontaStringPermissao(const FlagsPermissao& flags) {
    QString s;
    s.reserve(kPosicoesPermissao);
    for (bool f : flags)
        s += f ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

// With `existentes` null only the form of the list is checked. When it is given, the codes must
// also be found in it. The first problem from the left is the one reported while the codes are
// read.
QString ConfereLista(TipoLista tipo, const QString& lista, const QStringList* existentes) {
    if (text::isBlank(lista))
        return {};
    const MensagensLista& m = mensagens(tipo);
    if (existentes && existentes->isEmpty())
        return m.nenhum;
    auto testa = [&](const QString& codigo) -> QString {
        // The characters are tested before the look-up, so a mistyped code is called invalid and
        // not missing.
        if (!soDigitos(codigo))
            return invalido(tipo, codigo);
        if (existentes && !existe(tipo, codigo, *existentes))
            return m.naoEncontrado + codigo + QLatin1Char(')');
        return {};
    };
    QString codigo;
    for (QChar c : lista) {
        // Comma and hyphen both close a code here, so the two ends of a range are tested like
        // single codes. In "1,,3" the second comma closes an empty code, which is refused.
        if (c == QLatin1Char(',') || c == QLatin1Char('-')) {
            if (QString r = testa(codigo); !r.isEmpty())
                return r;
            codigo.clear();
        } else {
            codigo += c;
        }
    }
    // A last comma carries no item; a last hyphen lacks the range's second end.
    if (!codigo.isEmpty() || lista.endsWith(QLatin1Char('-')))
        if (QString r = testa(codigo); !r.isEmpty())
            return r;
    // Every code passed: what is left for the login's reading to refuse is an item of more
    // than two ends.
    const bool lida = tipo == TipoLista::Empresas ? ListaEmpresasValida(lista)
                                                  : ListaPermitidaValida(lista);
    if (!lida) {
        // "1-2-3" gets this far because its three codes are good one by one. The item with two
        // hyphens is named in the message, and the whole list only when no such item is found.
        for (const QString& item : lista.split(QLatin1Char(',')))
            if (item.count(QLatin1Char('-')) > 1)
                return invalido(tipo, item);
        return invalido(tipo, lista);
    }
    // A range from a code to a lower one would let the user see nothing of it.
    if (const auto faixa = FaixaInvertida(lista, tipo == TipoLista::Empresas))
        return m.faixaInvertida + *faixa +
               QStringLiteral(") O código inicial é maior que o código final.");
    return {};
}

QString AcrescentaNaLista(const QString& lista, const QString& codigo) {
    const QString nova =
        text::isBlank(lista) ? codigo : lista + QLatin1Char(',') + codigo;
    // If the longer list would exceed the limit, the old one comes back unchanged, so a code is
    // never stored cut in half.
    return nova.size() > kTamanhoLista ? lista : nova;
}

QString EmpresaUnica(const QString& empresas) {
    // "3" is a single company and comes back as it is, while "1,2", "1-5" or an empty list gives
    // an empty text.
    return soDigitos(empresas) ? empresas : QString();
}

QString LinhaListagemUsuario(const QString& codigoGuardado) {
    return text::padCut(codigoGuardado, kTamanhoCodigoUsuario);
}

bool AdministraUsuarios(const QString& permissoes) {
    const EntradaCatalogo* e = EntradaJanela(QStringLiteral("FrmUsuariosApontamento"));
    // Both permissions are required: the one at the entry's own position and the one two places
    // on, which in a five-box group is alteration.
    return PermissaoConcedida(permissoes, e->posicao) && PermissaoConcedida(permissoes, e->posicao + 2);
}

int ContaAdministradores(db::Connection& c) {
    db::Recordset rs;
    // The permissions are characters inside one text, so the rows are read and tested here instead
    // of being counted by the query.
    rs.open(c, QStringLiteral("Select Permissoes from DNVUSUARIOS"));
    int n = 0;
    for (; !rs.eof(); rs.moveNext())
        if (AdministraUsuarios(rs.text(QStringLiteral("Permissoes"))))
            ++n;
    return n;
}

// True only when `codigo` is an administrator and no other row is. A user without those
// permissions gives false, even if the table has no administrator at all.
bool UltimoAdministrador(db::Connection& c, const QVariant& codigo) {
    db::Recordset rs;
    rs.open(c, QStringLiteral("Select CodigoUsuario, Permissoes from DNVUSUARIOS"));
    const QString chave = codigo.toString();
    bool administra = false;
    for (; !rs.eof(); rs.moveNext()) {
        // Rows without the permissions say nothing about who remains, so they are passed over
        // before the codes are compared.
        if (!AdministraUsuarios(rs.text(QStringLiteral("Permissoes"))))
            continue;
        if (rs.text(QStringLiteral("CodigoUsuario")) != chave)
            return false;  // another administrator stays
        administra = true;
    }
    return administra;
}

void TravaUsuarios(db::Connection& c) {
    // PostgreSQL accepts LOCK TABLE only inside a transaction and holds the lock until it ends.
    // This mode blocks other writers and a second caller of this function, while plain reads go
    // on. Taken before UltimoAdministrador in the same transaction, it keeps that answer true
    // until the commit. On another engine the function does nothing.
    if (c.inTransaction() && c.engine() == db::Engine::PostgreSQL)
        c.exec(QStringLiteral("LOCK TABLE DNVUSUARIOS IN SHARE ROW EXCLUSIVE MODE"));
}
