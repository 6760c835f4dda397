// The users register's window-free rules: the permission layout, the string read and
// built, the list check, the picks and the listing's pages.
#include "CadastroTeste.h"
#include "registers/RegrasUsuario.h"
#include "core/Relogio.h"
#include "reports/PaginasSpool.h"
#include <QBuffer>
#include <QSet>

namespace {

using C = ColunaPermissao;

// The grid as the users' screen shows it: each row's positions, label and boxes.
struct LinhaCadastro {
    // The first position of the row. A full row takes five in sequence, so the row at 7 owns 7 to
    // 11 and the next starts at 12.
    int posicao;
    const char* rotulo;
    // The index of the row's box in each of the five column arrays, given in the order of the
    // first five entries of kTodasColunas.
    int c, i, a, e, l;   // -1: the row has no such box
};
// Two rows, at 6 and 57, have only the second box. That column's index therefore runs one ahead of
// the others from position 7 and two ahead from 58. The last row takes positions 106 to 110, after
// all the process positions, though its indices simply continue the sequence.
const LinhaCadastro kCadastros[] = {
    {1, "Horários de Trabalho", 0, 0, 0, 0, 0},
    {6, "Feriados Nacionais", -1, 1, -1, -1, -1},
    {7, "Relógios de Ponto", 1, 2, 1, 1, 1},
    {12, "Lay-Out do Relógio", 2, 3, 2, 2, 2},
    {17, "Regras Apontamento", 3, 4, 3, 3, 3},
    {22, "Eventos Apontamento", 4, 5, 4, 4, 4},
    {27, "Justificativas/ Abonos", 5, 6, 5, 5, 5},
    {32, "Unidades Federação", 6, 7, 6, 6, 6},
    {37, "Cargos / Funções", 7, 8, 7, 7, 7},
    {42, "Situação Empregado", 8, 9, 8, 8, 8},
    {47, "Causas Rescisão", 9, 10, 9, 9, 9},
    {52, "Empresas", 10, 11, 10, 10, 10},
    {57, "Feriados Regionais", -1, 12, -1, -1, -1},
    {58, "Estrutura Organizac.", 11, 13, 11, 11, 11},
    {63, "Empregados", 12, 14, 12, 12, 12},
    {68, "Afastamentos", 13, 15, 13, 13, 13},
    {73, "Usuários", 14, 16, 14, 14, 14},
    {106, "Descrição Eventos", 15, 17, 15, 15, 15},
};
// A process row has a single box, so it needs no index of its own: the test derives it as the
// position less 78.
struct LinhaProcesso {
    int posicao;
    int pagina;
    const char* secao;
    const char* rotulo;
};
// A label alone does not identify a row: "Importação do Relógio" stands at 79 and again at 96,
// told apart by page and section. The two rows for fiscal files, 88 and 89, have an empty section.
const LinhaProcesso kProcessos[] = {
    {78, 1, "Apontamentos", "Escala de Folga"},
    {79, 1, "Apontamentos", "Importação do Relógio"},
    {80, 1, "Apontamentos", "Manutenção nos Horários"},
    {81, 1, "Apontamentos", "Cálculo do Apontamento"},
    {82, 1, "Apontamentos", "Lançamento de Abonos"},
    {83, 1, "Apontamentos", "Abono Coletivo / Pré-Abono"},
    {84, 1, "Apontamentos", "Importação de Empreita"},
    {85, 1, "Apontamentos", "Gerar Movimento Mensal"},
    {86, 1, "Apontamentos", "Gerar Horário de Trabalho"},
    {87, 1, "Apontamentos", "Gerar Dias Trabalhados"},
    {88, 1, "", "AFDT - Arquivo Fiscal"},
    {89, 1, "", "ACJEF - Arquivo Fiscal"},
    {90, 1, "Relatórios", "Listagem de Apontamentos"},
    {91, 1, "Relatórios", "Cartão de Ponto"},
    {92, 1, "Relatórios", "Listagem de Inconsistências"},
    {93, 1, "Relatórios", "Questionário de Faltas"},
    {94, 1, "Relatórios", "Listagem Horários Tratados"},
    {95, 1, "Relatórios", "Espelho do Ponto - Fiscal"},
    {96, 2, "Acessos", "Importação do Relógio"},
    {97, 2, "Acessos", "Listagem de Acessos"},
    {98, 2, "Acessos", "Compara c/ Apontamento"},
    {99, 2, "Banco de Horas", "Lançamentos"},
    {100, 2, "Banco de Horas", "Extrato / Resumo"},
    {101, 2, "Ferramentas", "Configurar Impressora"},
    {102, 2, "Ferramentas", "Calculadora"},
    {103, 2, "Ferramentas", "Emissão de Crachás"},
    {104, 2, "Ferramentas", "Verifica Estrutura BD"},
    {105, 2, "Ferramentas", "Comandos SQL"},
};

} // namespace

// Walks both tables and asks CaixaDaPosicao for each position, then counts the boxes met to show
// that positions and boxes pair off one to one. A stored permission is found by its position
// alone, so a shifted position would give a user somebody else's right.
TEST(RegrasUsuario, EachPositionHasTheBoxAndLabelOfTheGrid) {
    QSet<QString> vistas;
    int conferidas = 0;
    // Checks one position against the grid and records its box. The two outer variables gather
    // what the totals after the loops need.
    auto confere = [&](int posicao, C coluna, int indice, const char* rotulo, int pagina,
                       const char* secao) {
        SCOPED_TRACE(posicao);
        const CaixaPermissao& cx = CaixaDaPosicao(posicao);
        EXPECT_EQ(cx.coluna, coluna);
        EXPECT_EQ(cx.indice, indice);
        EXPECT_EQ(QString::fromUtf8(cx.linha->rotulo), QString::fromUtf8(rotulo));
        EXPECT_EQ(cx.linha->pagina, pagina);
        EXPECT_EQ(QString::fromUtf8(cx.linha->secao), QString::fromUtf8(secao));
        // Column name and index together identify a box. Two positions that led to the same box
        // would add one entry instead of two and leave the set short.
        vistas.insert(NomeColuna(coluna) + QString::number(indice));
        ++conferidas;
    };
    for (const LinhaCadastro& l : kCadastros) {
        const int indices[] = {l.c, l.i, l.a, l.e, l.l};
        // A row without the first box has only the one in the Inclusao column, and so takes one
        // position rather than five.
        if (l.c < 0) {
            confere(l.posicao, C::Inclusao, l.i, l.rotulo, 0, "");
            continue;
        }
        // For the row at 7 this checks positions 7 to 11 against indices 1, 2, 1, 1, 1. It relies
        // on the first five entries of kTodasColunas keeping the order in which positions are
        // handed out.
        for (int k = 0; k < 5; ++k)
            confere(l.posicao + k, kTodasColunas[static_cast<size_t>(k)], indices[k], l.rotulo, 0,
                    "");
    }
    for (const LinhaProcesso& p : kProcessos)
        confere(p.posicao, C::Processo, p.posicao - 78, p.rotulo, p.pagina, p.secao);
    // Sixteen full rows of five, two rows of one and 28 processes make 80 + 2 + 28 = 110. A row
    // missing from either table shows up here.
    EXPECT_EQ(conferidas, kPosicoesPermissao);
    // 110 distinct boxes: every box of the six arrays belongs to exactly one position.
    int caixas = 0;
    // Adds up the declared array sizes. A set of distinct boxes as large as this sum leaves no box
    // without a position.
    for (C c : kTodasColunas)
        caixas += TamanhoColuna(c);
    EXPECT_EQ(vistas.size(), caixas);
    EXPECT_EQ(caixas, kPosicoesPermissao);
    // The column choosers reach every box of their array.
    EXPECT_EQ(PosicoesDaColuna(C::Inclusao).size(), 18);
    EXPECT_EQ(PosicoesDaColuna(C::Processo).size(), 28);
    EXPECT_EQ(PosicoesDaColuna(C::Consulta).size(), 16);

    // Rows from the top of each page and side.
    auto rotulos = [](int pagina, int lado) {
        QStringList r;
        for (const LinhaPermissao* l : LinhasNaTela(pagina, lado))
            r << QString::fromUtf8(l->rotulo);
        return r;
    };
    // Eleven rows on the left and seven on the right make up the 18 of the first page. The right
    // side opens with the row of position 106, so the order on screen is not the order of
    // positions and one must not be derived from the other.
    EXPECT_EQ(rotulos(0, 0).size(), 11);
    EXPECT_EQ(rotulos(0, 1), (QStringList{"Descrição Eventos", "Empresas", "Feriados Regionais",
                                          "Estrutura Organizac.", "Empregados", "Afastamentos",
                                          "Usuários"}));
    EXPECT_EQ(rotulos(1, 1).first(), "AFDT - Arquivo Fiscal");
    // Page 2 holds the ten processes from 96 to 105, however they are split between the two sides.
    EXPECT_EQ(rotulos(2, 0).size() + rotulos(2, 1).size(), 10);
}

TEST(RegrasUsuario, StringReadForTheGridAndBuiltBack) {
    // The change from S to N falls after position 50, so a string shifted by even one character
    // would not come back equal.
    const QString misto = QString(50, 'S') + QString(60, 'N');
    struct Caso {
        const char* nome;
        QString guardada;
        QString gravada;   // the string built back from the grid
    };
    // Whatever length is stored, 110 characters are written back: missing ones become N and extra
    // ones are dropped. Only a capital S grants; any other character reads as N, so damaged text
    // can take rights away but not add them.
    const Caso casos[] = {
        {"110 characters come back unchanged", misto, misto},
        {"empty shows every box clear", "", QString(110, 'N')},
        {"105 characters: the last group clear", QString(105, 'S'),
         QString(105, 'S') + QString(5, 'N')},
        {"past 110 is ignored", QString(120, 'S'), QString(110, 'S')},
        {"a lower-case s is not allowed", "S" + QString("s") + QString(108, 'S'),
         "SN" + QString(108, 'S')},
        {"blanks and other letters read as not allowed", "S X", "SNN" + QString(107, 'N')},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(MontaStringPermissao(LeFlagsPermissao(c.guardada)), c.gravada);
    }
}

TEST(RegrasUsuario, ListCheck) {
    // The codes have gaps on purpose, so a range can pass over numbers that do not exist. An empty
    // list such as nenhum means the register was read and has no rows, which is refused; a null
    // pointer means there is nothing to compare with, and existence is then not checked.
    const QStringList empresas = {"1", "3", "5", "7"};
    const QStringList nos = {"01", "0101"};
    const QStringList nenhum;
    const QString so = ") Somente são permitidos neste campo: 0123456789 , -";
    // The message quotes the item at fault, not the whole list, and so closes its parenthesis with
    // the first character of the shared ending. The case that writes "()" itself drops that
    // character with mid(1).
    auto invEmp = [&](const QString& c) { return "Código de Empresa Inválido! (" + c + so; };
    struct Caso {
        TipoLista tipo;
        QString lista;
        const QStringList* existentes;
        QString mensagem;   // "" accepted
    };
    const auto E = TipoLista::Empresas;
    const auto S = TipoLista::Estruturas;
    // Only the ends of a range must exist: 3-5 passes without 4, and 3-6 fails on 6. One comma at
    // the end is tolerated, but an empty item anywhere else is not. Company codes compare as
    // numbers, so "007" finds 7; structure codes compare as text, so "1" does not find "01". A
    // blank list passes even when the register is empty, while a filled one is then refused.
    const Caso casos[] = {
        {E, "", &empresas, ""},
        {E, "   ", &nenhum, ""},
        {E, "1,3-5", &empresas, ""},              // 4 need not exist
        {E, "1,3-6", &empresas, "Empresa não encontrada! (6)"},
        {E, "9,8", &empresas, "Empresa não encontrada! (9)"},  // the first failing code only
        {E, "1,,3", &empresas, invEmp("")},
        {E, "-3", &empresas, invEmp("")},
        {E, "1,", &empresas, ""},
        {E, "1-", &empresas, invEmp("")},
        {E, ",", &empresas, invEmp("")},
        {E, "1, 3", &empresas, invEmp(" 3")},
        {E, " 1", &empresas, invEmp(" 1")},
        {E, "007", &empresas, ""},
        {E, "1-3-5", &empresas, invEmp("1-3-5")},
        {E, "7,1-3-5,3", &empresas, invEmp("1-3-5")},
        {E, "0) or (1=1", &empresas, invEmp("0) or (1=1")},
        {E, "1;3", &empresas, invEmp("1;3")},
        {E, "99999999999999999999", &empresas, "Empresa não encontrada! (99999999999999999999)"},
        {E, "1", &nenhum, "Nenhuma Empresa encontrada no Sistema!"},
        {S, "01", &nos, ""},
        {S, "1", &nos, "Estrutura Organizacional não encontrada! (1)"},
        {S, "01-0101,", &nos, ""},
        {S, "01", &nenhum, "Nenhuma Estrutura Organizacional econtrada nesta Empresa!"},
        {S, "01-", &nos,
         "Código da Estrutura Organizacional Inválido! ()" + so.mid(1)},
        // Without the nodes (the list could not be entered) only the syntax counts.
        {S, "77,0101-09", nullptr, ""},
        {S, "1-2-3", nullptr, "Código da Estrutura Organizacional Inválido! (1-2-3" + so},
        {S, "0) or (1=1", nullptr,
         "Código da Estrutura Organizacional Inválido! (0) or (1=1" + so},
        // A reversed range is refused after its codes passed; company codes as numbers.
        {E, "1,5-3", &empresas,
         "Faixa de Empresas Inválida! (5-3) O código inicial é maior que o código final."},
        {E, "7-03", &empresas,
         "Faixa de Empresas Inválida! (7-03) O código inicial é maior que o código final."},
        {E, "3-3,03-7", &empresas, ""},
        {S, "0101-01", &nos, ""},  // from 0101 to 0199
        {S, "77-0101", nullptr,
         "Faixa de Estruturas Organizacionais Inválida! (77-0101) O código inicial é maior "
         "que o código final."},
        {S, "01,0102-0101,", nullptr,
         "Faixa de Estruturas Organizacionais Inválida! (0102-0101) O código inicial é maior "
         "que o código final."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista.toStdString());
        // The pointer goes through as it is, because null and an empty list lead to different
        // answers.
        EXPECT_EQ(ConfereLista(c.tipo, c.lista, c.existentes), c.mensagem);
    }
}

TEST(RegrasUsuario, PicksAppendToTheList) {
    EXPECT_EQ(AcrescentaNaLista("", "7"), "7");
    // A list of blanks counts as empty: the pick replaces it, with no comma in front.
    EXPECT_EQ(AcrescentaNaLista("  ", "7"), "7");
    EXPECT_EQ(AcrescentaNaLista("1,3", "7"), "1,3,7");
    EXPECT_EQ(AcrescentaNaLista("1,3,", "7"), "1,3,,7");   // the check then refuses it
    // The limit is 100 characters with the comma counted: 97 + 1 + 2 just fits. One more pick
    // would need 102, so the list comes back as it was, without half a code at its end.
    const QString quase = QString(97, '1');
    EXPECT_EQ(AcrescentaNaLista(quase, "22"), quase + ",22");              // 100 characters
    EXPECT_EQ(AcrescentaNaLista(quase + ",22", "3"), quase + ",22");       // past 100: not appended
    // A company comes back only when the whole text is one plain number. Lists, ranges, letters
    // and even a leading blank give an empty string, while "02" keeps its zero.
    for (const char* l : {"", " ", "1,3", "2-4", "1a", " 2"})
        EXPECT_EQ(EmpresaUnica(l), "") << l;
    EXPECT_EQ(EmpresaUnica("02"), "02");
}

TEST(RegrasUsuario, ListingOf54UsersTakesTwoPages) {
    // The clock is fixed so that whatever the pages print of the date and time is the same on
    // every run and can be compared with the stored listing.
    DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
    QBuffer destino;
    // The buffer has to be open for writing before inicia receives it as the destination.
    destino.open(QIODevice::WriteOnly);
    PaginasSpool paginas(kTituloListagemUsuarios, {kCabecalhoListagemUsuarios});
    paginas.inicia(&destino);
    for (int i = 1; i <= 54; ++i)
        ASSERT_EQ(paginas.escreve({LinhaListagemUsuario(QString("USUARIO%1").arg(i, 2, 10, QChar('0')))}),
                  PaginasSpool::Resultado::Ok);
    ASSERT_EQ(paginas.finaliza(), PaginasSpool::Resultado::Ok);
    DefineRelogio({});
    EXPECT_EQ(gTotalPaginas, 2);
    // Pages are numbered from 1 and hold their first line, also from 1. The entry after the last
    // page marks the line past the end: page 1 has 59 lines, page 2 has 7, and 67 is one more than
    // the 66 written.
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 60);
    EXPECT_EQ(gInicioPagina[3], 67);

    const QByteArray b = destino.data();
    // Records are 132 bytes each with no line break between them, so the size gives the number of
    // lines. A wrong size must stop the test, since the code below cuts by fixed steps and indexes
    // the result.
    ASSERT_EQ(b.size(), 66 * 132);
    QStringList linhas;
    for (int i = 0; i < b.size(); i += 132)
        linhas << QString::fromLatin1(b.mid(i, 132));
    EXPECT_TRUE(linhas[1].startsWith(QString("LISTAGEM DE USUARIOS").leftJustified(71) + "FL.    1"));
    EXPECT_EQ(linhas[5].left(16), "USUARIO01       ");   // the code in its 15 columns
    // The reference makes the trimming change the list itself. It must come after the column
    // checks above, which count on the padding: once trimmed, the first user's line would no
    // longer have its 16 characters. The stored listing is compared without blanks at the line
    // ends.
    for (QString& l : linhas)
        while (l.endsWith(' '))
            l.chop(1);
    EXPECT_EQ(linhas, LinhasGolden("UsuariosListagem.txt"));
}
