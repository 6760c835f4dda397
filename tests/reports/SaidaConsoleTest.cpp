// The console's output: page lengths, raw bytes, graphic jobs, the file beside a preview,
// targets that cannot be opened, the page-range print form and print, and the search.
#include "reports/SaidaConsole.h"
#include "reports/ArquivoProvisorio.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

namespace {

// Graphic jobs as lists of pages.
class ImpressoraGravada : public ImpressoraGrafica {
public:
    bool imprime(const QList<QStringList>& paginas, const FormatoGrafico& f, QString* erro) override {
        if (recusa) {
            *erro = QStringLiteral("Impressora \"HP\" não disponível.");
            return false;
        }
        trabalhos << paginas;
        formatos.push_back(f);
        return true;
    }
    QList<QList<QStringList>> trabalhos;
    std::vector<FormatoGrafico> formatos;
    bool recusa = false;
};

// The quick-print target as bytes in memory, or refused.
struct AlvoRapido {
    QByteArray bytes;
    bool recusa = false;
    AbreDestino abre() {
        return [this](QString* erro) -> std::unique_ptr<DestinoBytes> {
            if (recusa) {
                *erro = QStringLiteral("Não foi possível abrir \"/dev/usb/lp9\" para gravação.");
                return nullptr;
            }
            class Destino : public DestinoMemoria {
            public:
                explicit Destino(QByteArray& b) : m_b(b) {}
                bool conclui() override {
                    m_b += bytes();
                    return true;
                }
                QByteArray& m_b;
            };
            return std::make_unique<Destino>(bytes);
        };
    }
};

// A report of `paginas` pages: a two-line header, then two blocks that fill the page,
// lines "L<block>.<line>"; the closing line "==".
void Relatorio(SaidaConsole& s, int paginas) {
    Paginador& pag = s.paginador();
    pag.defineCabecalho([](int p) { return QStringList{QStringLiteral("CAB %1").arg(p), "--"}; });
    pag.defineFechamento([](int) { return QStringList{QStringLiteral("==")}; });
    const int n = (s.pagina().linhas - 2) / 2;
    for (int b = 1; b <= paginas * 2; ++b) {
        QStringList bloco;
        for (int l = 1; l <= n; ++l) bloco << QStringLiteral("L%1.%2").arg(b).arg(l);
        pag.escreve(bloco);
    }
}

QString Ultima(SaidaConsole& s, int bloco) {
    return QStringLiteral("L%1.%2").arg(bloco).arg((s.pagina().linhas - 2) / 2);
}

OpcoesSaida Opcoes(bool previa, bool matricial, bool pdf = false) {
    OpcoesSaida o;
    o.visualisaAntes = previa;
    o.matricial = matricial;
    o.pdf = pdf;
    return o;
}

QByteArray Linha(char c) { return QByteArray(1, c) + "\r\n"; }


} // namespace

TEST(SaidaConsoleTest, PageLengthsFollowTheOutputOrientationAndReport) {
    struct Caso {
        bool matricial, paisagem;
        char modo;
        bool extratoCompleto, etiqueta;
        int linhas, linhasPdf, pontos;
    };
    const Caso casos[] = {
        {true, false, '1', false, false, 60, 57, 0},   // raw: the preview of it too
        {true, true, '6', false, false, 60, 57, 0},
        {false, true, '6', false, false, 51, 57, 10},  // landscape: 51 whatever the report
        {false, true, 'B', true, false, 51, 57, 10},
        {false, false, 'B', true, false, 73, 116, 10},
        {false, false, 'B', false, false, 104, 116, 7},  // the summary is no statement
        {false, false, '6', false, false, 73, 116, 10},
        {false, false, '1', false, true, 73, 116, 10},
        {false, false, '1', false, false, 104, 116, 7},
        {false, false, '2', false, false, 104, 116, 7},
    };
    for (const Caso& c : casos) {
        OpcoesSaida o = Opcoes(true, c.matricial);
        o.paisagem = c.paisagem;
        o.modo = QLatin1Char(c.modo);
        o.extratoCompleto = c.extratoCompleto;
        o.etiqueta = c.etiqueta;
        const PaginaImpressa p = PaginaDoConsole(o);
        EXPECT_EQ(p.linhas, c.linhas) << c.modo;
        EXPECT_EQ(p.linhasPdf, c.linhasPdf) << c.modo;
        EXPECT_EQ(p.pontos, c.pontos) << c.modo;
    }
}

TEST(SaidaConsoleTest, MatrixRunBytesBeginWithTheModesControlAndEndWith18Then12) {
    for (const char modo : {'2', '6'}) {
        AlvoRapido alvo;
        OpcoesSaida o = Opcoes(false, true);
        o.modo = QLatin1Char(modo);
        SaidaConsole s(o, alvo.abre(), nullptr);
        ASSERT_TRUE(s.inicia());
        EXPECT_EQ(s.pagina().linhas, 60);
        s.paginador().defineCabecalho([](int p) { return QStringList{QStringLiteral("CAB %1").arg(p)}; });
        s.paginador().defineFechamento([](int) { return QStringList{QStringLiteral("==")}; });
        for (int b = 0; b < 21; ++b) s.paginador().escreve({"x", "y", "z"});  // 1 + 3*19 = 58
        s.paginador().linhaEmBranco();
        const FimSaida fim = s.termina();
        ASSERT_TRUE(fim.ok) << fim.erro.toStdString();
        EXPECT_FALSE(fim.mostraPrevia);
        QByteArray esperado = Linha(modo == '6' ? 18 : 15) + Linha(12) + "CAB 1\r\n";
        for (int b = 0; b < 19; ++b) esperado += "x\r\ny\r\nz\r\n";
        esperado += "==\r\n" + Linha(12) + "CAB 2\r\n" + "x\r\ny\r\nz\r\nx\r\ny\r\nz\r\n";
        esperado += " \r\n" + Linha(18) + Linha(12);
        EXPECT_EQ(alvo.bytes, esperado) << modo;
    }
}

TEST(SaidaConsoleTest, GraphicRunPrintsPageByPageAndPdfAsOneDocumentAtTheEnd) {
    struct Caso {
        bool previa, pdf;
        std::vector<int> paginasPorTrabalho;
    };
    const Caso casos[] = {
        {false, false, {1, 1, 1}},  // pages 1 and 2 while built, page 3 at the close-out
        {false, true, {1}},         // one job, one flowing page holding all three
        {true, true, {}},           // the preview is shown; nothing printed
        {true, false, {}},
    };
    for (const Caso& c : casos) {
        ImpressoraGravada imp;
        OpcoesSaida o = Opcoes(c.previa, false, c.pdf);
        o.paisagem = false;
        SaidaConsole s(o, {}, &imp);
        ASSERT_TRUE(s.inicia());
        Relatorio(s, 3);
        const FimSaida fim = s.termina();
        ASSERT_TRUE(fim.ok);
        EXPECT_EQ(fim.mostraPrevia, c.previa);
        ASSERT_EQ(imp.trabalhos.size(), static_cast<qsizetype>(c.paginasPorTrabalho.size()));
        for (qsizetype t = 0; t < imp.trabalhos.size(); ++t) {
            EXPECT_EQ(imp.trabalhos[t].size(), c.paginasPorTrabalho[static_cast<size_t>(t)]);
            EXPECT_EQ(imp.formatos[static_cast<size_t>(t)].pontos, 7);
            EXPECT_FALSE(imp.formatos[static_cast<size_t>(t)].paisagem);
            EXPECT_FALSE(imp.formatos[static_cast<size_t>(t)].papelCarta);
        }
        if (!c.pdf && !c.previa) {
            const QStringList p1 = imp.trabalhos[0][0];
            EXPECT_EQ(p1.size(), 104 + 1);  // the page and its closing line
            EXPECT_EQ(p1.mid(0, 3), (QStringList{"CAB 1", "--", "L1.1"}));
            EXPECT_EQ(p1.mid(104), QStringList{"=="});
            EXPECT_EQ(imp.trabalhos[2][0].front(), "CAB 3");
            EXPECT_EQ(imp.trabalhos[2][0].back(), Ultima(s, 6));
        }
        if (c.pdf && !c.previa) {
            EXPECT_EQ(imp.trabalhos[0][0].size(), 3 * 104 + 2);  // two closing lines between
            EXPECT_EQ(imp.trabalhos[0][0].back(), Ultima(s, 6));
        }
    }
}

TEST(SaidaConsoleTest, AFileDestinationBesideAPreviewGetsTheReportAtTheCloseOut) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("rel.txt");
    QFile antigo(arquivo);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();

    // The same report as a matrix run into the file: what a raw preview must give it.
    OpcoesSaida direto = Opcoes(false, true);
    direto.arquivo = true;
    direto.nomeArquivo = dir.filePath("direto.txt");
    SaidaConsole d(direto, {}, nullptr);
    ASSERT_TRUE(d.inicia());
    Relatorio(d, 2);
    d.paginador().linhaEmBranco();
    ASSERT_TRUE(d.termina().ok);

    struct Caso {
        bool previa, matricial;
    };
    for (const Caso c : {Caso{true, true}, Caso{true, false}, Caso{false, false}}) {
        ImpressoraGravada imp;
        OpcoesSaida o = Opcoes(c.previa, c.matricial);
        o.arquivo = true;
        o.nomeArquivo = arquivo;
        SaidaConsole s(o, {}, &imp);
        ASSERT_TRUE(s.inicia());
        Relatorio(s, 2);
        s.paginador().linhaEmBranco();
        const FimSaida fim = s.termina();
        ASSERT_TRUE(fim.ok) << fim.erro.toStdString();
        EXPECT_EQ(fim.mostraPrevia, c.previa);
        const QString texto = s.previa()->texto();
        EXPECT_EQ(LeArquivo(arquivo), c.matricial ? LeArquivo(direto.nomeArquivo) : texto.toLatin1());
        EXPECT_TRUE(texto.endsWith(Ultima(s, 4) + "\r\n\r\n"));  // the preview's empty line
        // A graphic report to a file goes there alone: no page is printed as well.
        EXPECT_TRUE(imp.trabalhos.isEmpty()) << c.previa << c.matricial;
    }
    // A run that stops before its close-out leaves the file, or its absence, as it was, and
    // nothing beside it: a matrix run writes under a temporary name of its own as it goes.
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const bool matricial : {false, true})
        for (const QString& nome : {arquivo, dir.filePath("novo.txt")}) {
            const QByteArray conteudo = LeArquivo(nome);
            OpcoesSaida o = Opcoes(!matricial, matricial);
            o.arquivo = true;
            o.nomeArquivo = nome;
            for (const bool descarta : {false, true}) {
                SaidaConsole s(o, {}, nullptr);
                ASSERT_TRUE(s.inicia());
                Relatorio(s, 1);
                if (descarta) {
                    s.descarta();
                    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), antes);
                }
            }
            EXPECT_EQ(LeArquivo(nome), conteudo);
            EXPECT_EQ(QFile::exists(nome), nome == arquivo);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), antes);
        }
}

// Each file a run writes has a temporary name of its own beside it (two runs at once never
// share one), and the file takes its name whole, keeping its permissions; what runs killed
// on this workstation left goes at the next run for the file, what a running one or another
// workstation writes stays.
TEST(SaidaConsoleTest, TemporaryNamesAreTheRunsOwnAndKilledRunsLeftoversGo) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("ArqFolha01.txt");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    ArquivoProvisorio um(arquivo), outro(arquivo);
    EXPECT_NE(um.caminho(), outro.caminho());
    EXPECT_EQ(QFileInfo(um.caminho()).absolutePath(), QFileInfo(arquivo).absolutePath());
    EXPECT_TRUE(QFileInfo(um.caminho()).fileName().startsWith("ArqFolha01.txt."));

    // The leftovers of a run killed here, of one still running, and of another workstation.
    const pid_t morto = fork();
    if (morto == 0)
        _exit(0);
    ASSERT_GT(morto, 0);
    waitpid(morto, nullptr, 0);
    QProcess vivo;
    vivo.start("sleep", {"60"});
    ASSERT_TRUE(vivo.waitForStarted());
    const QString meu = QStringLiteral(".%1-").arg(getpid());
    ASSERT_TRUE(um.caminho().contains(meu));
    const auto de = [&](qint64 pid) { return QString(um.caminho()).replace(meu, QStringLiteral(".%1-").arg(pid)); };
    const QString deMorto = de(morto), deVivo = de(vivo.processId());
    // "<file>.<process>-<n>-<workstation>.novo"
    const QRegularExpressionMatch partes =
        QRegularExpression(QStringLiteral("\\.\\d+-\\d+-(.*)\\.novo$")).match(deMorto);
    ASSERT_TRUE(partes.hasMatch()) << deMorto.toStdString();
    const QString deOutraEstacao = QString(deMorto).replace(partes.capturedStart(1), partes.capturedLength(1),
                                                           QStringLiteral("outra_estacao"));
    const QString deGravadorProprio = deMorto + QStringLiteral(".Ab12Cd");  // a writer's own temporary
    for (const QString& c : {deMorto, deVivo, deOutraEstacao, deGravadorProprio}) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.toStdString();
    }
    {
        ArquivoProvisorio proximo(arquivo);
        EXPECT_FALSE(QFile::exists(deMorto));
        EXPECT_FALSE(QFile::exists(deGravadorProprio));
        EXPECT_TRUE(QFile::exists(deVivo));
        EXPECT_TRUE(QFile::exists(deOutraEstacao));

        QFile f(proximo.caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("novo");
        f.close();
        EXPECT_EQ(LeArquivo(arquivo), QByteArray("antigo"));
        QString erro;
        ASSERT_TRUE(proximo.coloca(&erro)) << erro.toStdString();
    }
    EXPECT_EQ(LeArquivo(arquivo), QByteArray("novo"));
    EXPECT_EQ(QFile::permissions(arquivo) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::WriteGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    vivo.kill();
    vivo.waitForFinished();

    // A file that cannot take its name is named.
    ArquivoProvisorio semPasta(dir.filePath("nao/existe.txt"));
    QString erro;
    EXPECT_FALSE(semPasta.coloca(&erro));
    EXPECT_TRUE(erro.contains(QDir::toNativeSeparators(dir.filePath("nao/existe.txt")))) << erro.toStdString();
}

// A link planted under the file's name, or under the temporary name the next run is due to
// take (the names are predictable), is replaced or passed over, never written through,
// whether its target exists or not: a matrix run, a preview's file, and a run's file
// (ArquivoProvisorio, as the legal and payroll files are written).
TEST(SaidaConsoleTest, APlantedLinkIsNeverWrittenThrough) {
    const auto alheio = [](const QString& alvo) { return QFileInfo::exists(alvo) ? LeArquivo(alvo) : QByteArray("<nenhum>"); };
    for (const bool alvoExiste : {true, false})
        for (const int gravador : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "target exists " << alvoExiste << ", writer " << gravador);
            QTemporaryDir dir, fora;
            const QString alvo = fora.filePath("alvo.txt"), outroAlvo = fora.filePath("outro.txt");
            if (alvoExiste)
                for (const QString& a : {alvo, outroAlvo}) {
                    QFile f(a);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write("do outro");
                }
            const QByteArray antes = alheio(alvo);
            const QString arquivo = dir.filePath("ArqFolha01.txt");
            ASSERT_TRUE(QFile::link(alvo, arquivo));
            {
                // The next temporary names of this process, each a link.
                ArquivoProvisorio sonda(arquivo);
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\.(\\d+)-(\\d+)-")).match(sonda.caminho());
                ASSERT_TRUE(m.hasMatch());
                for (int n = 1; n <= 3; ++n)
                    ASSERT_TRUE(QFile::link(outroAlvo, QString(sonda.caminho())
                                                           .replace(m.capturedStart(2), m.capturedLength(2),
                                                                    QString::number(m.captured(2).toInt() + n))));
            }
            if (gravador == 2) {
                ArquivoProvisorio p(arquivo);
                ASSERT_TRUE(p.erro().isEmpty()) << p.erro().toStdString();
                DestinoArquivo d(p.caminho());
                ASSERT_TRUE(d.abre()) << d.erro().toStdString();
                ASSERT_TRUE(d.grava("novo") && d.conclui());
                QString erro;
                ASSERT_TRUE(p.coloca(&erro)) << erro.toStdString();
            } else {
                OpcoesSaida o = Opcoes(gravador == 1, gravador == 0);
                o.arquivo = true;
                o.nomeArquivo = arquivo;
                SaidaConsole s(o, {}, nullptr);
                ASSERT_TRUE(s.inicia()) << s.erro().toStdString();
                Relatorio(s, 1);
                const FimSaida fim = s.termina();
                ASSERT_TRUE(fim.ok) << fim.erro.toStdString();
            }
            EXPECT_FALSE(QFileInfo(arquivo).isSymLink());
            EXPECT_TRUE(QFileInfo(arquivo).isFile());
            EXPECT_FALSE(LeArquivo(arquivo).contains("do outro"));
            EXPECT_EQ(alheio(alvo), antes);
            EXPECT_EQ(alheio(outroAlvo), antes);
        }
}

TEST(SaidaConsoleTest, ATargetThatCannotBeOpenedIsNamedAndNothingIsDone) {
    QTemporaryDir dir;
    const QString semPasta = dir.filePath("nao/existe.txt");
    struct Caso {
        bool previa, matricial, arquivo;
        QString nome, esperado;
    };
    const Caso casos[] = {
        {false, true, true, semPasta, semPasta},
        {true, false, true, semPasta, semPasta},
        {false, true, true, dir.path(), dir.path()},  // a folder
        {false, true, false, {}, "/dev/usb/lp9"},     // the quick-print target
    };
    for (const Caso& c : casos) {
        AlvoRapido alvo;
        alvo.recusa = true;
        OpcoesSaida o = Opcoes(c.previa, c.matricial);
        o.arquivo = c.arquivo;
        o.nomeArquivo = c.nome;
        SaidaConsole s(o, alvo.abre(), nullptr);
        EXPECT_FALSE(s.inicia());
        EXPECT_TRUE(s.erro().contains(QDir::toNativeSeparators(c.esperado))) << s.erro().toStdString();
        EXPECT_FALSE(s.termina().ok);
    }
    // A printer that refuses: the run is not reported as printed.
    ImpressoraGravada imp;
    imp.recusa = true;
    SaidaConsole s(Opcoes(false, false), {}, &imp);
    ASSERT_TRUE(s.inicia());
    Relatorio(s, 1);
    const FimSaida fim = s.termina();
    EXPECT_FALSE(fim.ok);
    EXPECT_TRUE(fim.erro.contains("HP"));
}

TEST(SaidaConsoleTest, SheetLabelRunsEndSilentlyAndTwoColumnLabelsPrintOnLetter) {
    ImpressoraGravada imp;
    for (const bool previa : {true, false}) {
        OpcoesSaida o = Opcoes(previa, false);
        o.etiquetasEmFolha = true;
        SaidaConsole s(o, {}, &imp);
        ASSERT_TRUE(s.inicia());
        const FimSaida fim = s.termina();
        EXPECT_TRUE(fim.ok);
        EXPECT_FALSE(fim.mostraPrevia);
    }
    EXPECT_TRUE(imp.trabalhos.isEmpty());
    // "8) FANTREL" sets Letter after the loop: it reaches the pages printed after it.
    SaidaConsole s(Opcoes(false, false, true), {}, &imp);
    ASSERT_TRUE(s.inicia());
    Relatorio(s, 1);
    s.usaPapelCarta();
    ASSERT_TRUE(s.termina().ok);
    ASSERT_EQ(imp.formatos.size(), 1u);
    EXPECT_TRUE(imp.formatos[0].papelCarta);
}

TEST(SaidaConsoleTest, PrintFormFieldsAreBroughtIntoRange) {
    struct Caso {
        const char *de, *ate, *copias;
        int paginas;
        FaixaPaginas esperado;
    };
    const Caso casos[] = {
        {"1", "5", "1", 5, {1, 5, 1}},
        {"0", "3", "0", 5, {1, 3, 1}},     // first page 0 prints from 1; copies 0 one copy
        {"abc", "2", "", 5, {1, 2, 1}},    // no number reads as 0
        {"9", "12", "2", 5, {5, 5, 2}},    // beyond the last: only the last page
        {"4", "2", "1", 5, {4, 4, 1}},     // last below first: the first alone
        {"2.5", "3.5", "2.5", 5, {2, 4, 2}},  // halves to the even number
        {" 3x", "4", "-3", 5, {3, 4, 1}},
        {"1", "1", "99999", 5, {1, 1, 32767}},
    };
    for (const Caso& c : casos) {
        const FaixaPaginas f = LeFaixaPaginas(c.de, c.ate, c.copias, c.paginas);
        EXPECT_EQ(f.de, c.esperado.de) << c.de;
        EXPECT_EQ(f.ate, c.esperado.ate) << c.ate;
        EXPECT_EQ(f.copias, c.esperado.copias) << c.copias;
    }
    EXPECT_TRUE(LeFaixaPaginas("1", "", "1", 0).vazia());  // no pages: nothing to print
}

TEST(SaidaConsoleTest, ThreeCopiesOfPagesTwoToThree) {
    AlvoRapido alvo;
    ImpressoraGravada imp;
    for (const bool matricial : {true, false}) {
        for (const bool pdf : {false, true}) {
            if (matricial && pdf) continue;
            OpcoesSaida o = Opcoes(true, matricial, pdf);
            o.modo = QLatin1Char('6');  // raw page prints begin with 15 in every mode
            SaidaConsole s(o, alvo.abre(), &imp);
            ASSERT_TRUE(s.inicia());
            Relatorio(s, 3);
            ASSERT_TRUE(s.termina().mostraPrevia);
            imp.trabalhos.clear();
            QString erro;
            ASSERT_TRUE(s.imprimePaginas(LeFaixaPaginas("2", "3", "3", 3), &erro)) << erro.toStdString();
            if (matricial) {
                const QByteArray p2 = s.previa()->textoPagina(2).toLatin1();
                const QByteArray p3 = s.previa()->textoPagina(3).toLatin1();
                ASSERT_TRUE(p2.startsWith("CAB 2\r\n") && p2.endsWith("\r\n==\r\n"));
                ASSERT_TRUE(p3.startsWith("CAB 3\r\n") && p3.endsWith(Ultima(s, 6).toLatin1() + "\r\n"));
                QByteArray esperado = Linha(15);
                for (int c = 0; c < 3; ++c) esperado += p2 + Linha(12) + p3 + Linha(12);
                esperado += Linha(18);
                EXPECT_EQ(alvo.bytes, esperado);
                continue;
            }
            // Each copy one document: two pages each, or the range as one flow with PDF.
            ASSERT_EQ(imp.trabalhos.size(), 3);
            for (const auto& t : imp.trabalhos) {
                ASSERT_EQ(t.size(), pdf ? 1 : 2);
                EXPECT_EQ(t.front().front(), "CAB 2");
                EXPECT_EQ(t.back().back(), Ultima(s, 6));
            }
        }
    }
}

TEST(SaidaConsoleTest, SearchMovesOnFromTheSelectionAndNeverWraps) {
    const QString texto = QStringLiteral("ab FULANO cd FULANO ef fulano");
    struct Caso {
        QString busca;
        qint64 inicio, tamanho, esperado;
    };
    const Caso casos[] = {
        {"FULANO", 0, 0, 3},
        {"  FULANO ", 3, 6, 13},  // trimmed; on from the occurrence found last
        {"FULANO", 13, 6, -1},    // only before the selection, and case-sensitive
        {"fulano", 0, 0, 23},
        {"   ", 0, 0, -1},        // blanks only: nothing
        {"ab", 0, 0, 0},          // nothing selected: the very start is searched too
        {"ab", 0, 2, -1},
        {"ef", 40, 0, -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Procura(texto, c.busca, c.inicio, c.tamanho), c.esperado) << c.busca.toStdString();
}

} // namespace relatorios
