// The absenteeism report's run on the database: where the report goes for each output, printer
// kind and preview choice; the page ranges printed from the preview and their print jobs; a
// spreadsheet as one page; and the ways a run stops.
#include "reports/absenteismo/RelatorioAbsenteismo.h"
#include "AbsenteismoTeste.h"
#include "calculation/excuses/RegrasAbono.h"
#include "core/Apontamento.h"
#include "reports/absenteismo/ContagemAbsenteismo.h"
#include "reports/cartao/CorpoCartao.h"
#include "database/EstruturaBD.h"
#include "platform/text/Text.h"
#include "support/BancoDoPrograma.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

using namespace absenteismo;

namespace {

// Every graphic job, each page as its lines.
struct Impressora : relatorios::ImpressoraGrafica {
    QList<QList<QStringList>> trabalhos;
    bool imprime(const QList<QStringList>& paginas, const relatorios::FormatoGrafico&, QString*) override {
        trabalhos << paginas;
        return true;
    }
    // The page numbers of each job, from the page heads ("FL." and the number).
    QList<QList<int>> folhas() const {
        QList<QList<int>> l;
        for (const auto& t : trabalhos) {
            QList<int> f;
            for (const QStringList& p : t)
                f << (p.size() > 1 ? p[1].mid(p[1].lastIndexOf("FL.") + 3).trimmed().toInt() : 0);
            l << f;
        }
        return l;
    }
};

class DbRelatorioAbsenteismo : public ::testing::Test {
protected:
    void SetUp() override {
        gSeparadorDecimal = QStringLiteral(",");
        VerificaEstruturaBD(gConexao);
        consoleteste::CriaEmpresa(gConexao);
        consoleteste::Parametros(gConexao);
        absenteismoteste::CriaDias(gConexao);
        ambiente.empresa = 1;
        ambiente.agora = QDateTime(QDate(2024, 2, 1), QTime(10, 32, 7));
    }
    void TearDown() override { gSeparadorDecimal.clear(); }

    static OpcoesAbsenteismo Opcoes(bool arquivo, bool matricial, bool previa, const QString& nome = {}) {
        OpcoesAbsenteismo o;
        o.dataInicial = QDate(2024, 1, 1);
        o.dataFinal = QDate(2024, 1, 31);
        o.arquivo = arquivo;
        o.nomeArquivo = nome;
        o.matricial = matricial;
        o.visualisaAntes = previa;
        return o;
    }

    testdb::BancoDoPrograma banco;
    AmbienteAbsenteismo ambiente;
    Impressora impressora;
    absenteismoteste::Alvo alvo;
    QTemporaryDir pasta;
};

} // namespace

TEST_F(DbRelatorioAbsenteismo, EveryOutputKindAndDestination) {
    const QByteArray raw = LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/AbsenteismoArquivo.dat"));
    ASSERT_FALSE(raw.isEmpty());
    RelatorioAbsenteismo previa(alvo.abre(), &impressora);
    ASSERT_EQ(previa.Executa(gConexao, Opcoes(false, false, true), ambiente), ResultadoAbsenteismo::Previa);
    const QString texto = previa.Texto();
    EXPECT_FALSE(texto.contains(QChar(12)) || texto.contains(QChar(15))) << "no control character in the preview";

    enum Arquivo { Nenhum, Raw, Texto };
    struct Caso {
        bool arquivo, matricial, previa;
        ResultadoAbsenteismo resultado;
        bool alvoRaw;       // the quick-print target got the raw report
        int trabalhos;      // graphic jobs
        Arquivo conteudo;   // what the named file holds
    };
    const Caso casos[] = {
        {false, true, false, ResultadoAbsenteismo::Concluido, true, 0, Nenhum},
        {false, true, true, ResultadoAbsenteismo::Previa, false, 0, Nenhum},
        {false, false, false, ResultadoAbsenteismo::Concluido, false, 1, Nenhum},
        {false, false, true, ResultadoAbsenteismo::Previa, false, 0, Nenhum},
        {true, true, false, ResultadoAbsenteismo::Concluido, false, 0, Raw},
        {true, true, true, ResultadoAbsenteismo::Previa, false, 0, Raw},
        {true, false, false, ResultadoAbsenteismo::Concluido, false, 0, Texto},
        {true, false, true, ResultadoAbsenteismo::Previa, false, 0, Texto},
    };
    for (const Caso& c : casos) {
        const std::string nome = std::string(c.arquivo ? "Arquivo" : "Impressora") +
                                 (c.matricial ? " Rápida" : " Gráfica") + (c.previa ? " com prévia" : "");
        alvo.trabalhos->clear();
        impressora.trabalhos.clear();
        const QString arquivo = pasta.filePath(QStringLiteral("relatorio.txt"));
        QFile::remove(arquivo);
        RelatorioAbsenteismo r(alvo.abre(), &impressora);
        EXPECT_EQ(r.Executa(gConexao, Opcoes(c.arquivo, c.matricial, c.previa, arquivo), ambiente), c.resultado)
            << nome << r.Mensagem().toStdString();
        EXPECT_EQ(*alvo.trabalhos, c.alvoRaw ? QList<QByteArray>{raw} : QList<QByteArray>{}) << nome;
        ASSERT_EQ(impressora.trabalhos.size(), c.trabalhos) << nome;
        if (c.trabalhos)
            EXPECT_EQ(impressora.trabalhos[0], QList<QStringList>{relatorios::LinhasDoTexto(texto)}) << nome;
        EXPECT_EQ(QFile::exists(arquivo), c.conteudo != Nenhum) << nome;
        if (c.conteudo != Nenhum)
            EXPECT_EQ(LeArquivo(arquivo), c.conteudo == Raw ? raw : text::toCp1252(texto)) << nome;
        if (c.previa)
            EXPECT_EQ(r.Texto(), texto) << nome;
    }
}

TEST_F(DbRelatorioAbsenteismo, PageRangesAndTheirJobs) {
    absenteismoteste::CriaCemNos(gConexao);
    {
        // Graphic without the preview: each page a job as the next begins, the last at the end.
        RelatorioAbsenteismo g(alvo.abre(), &impressora);
        ASSERT_EQ(g.Executa(gConexao, Opcoes(false, false, false), ambiente), ResultadoAbsenteismo::Concluido);
        EXPECT_EQ(impressora.folhas(), (QList<QList<int>>{{1}, {2}, {3}}));
        impressora.trabalhos.clear();
    }
    RelatorioAbsenteismo r(alvo.abre(), &impressora);
    ASSERT_EQ(r.Executa(gConexao, Opcoes(false, true, true), ambiente), ResultadoAbsenteismo::Previa);
    ASSERT_EQ(r.Paginas(), 3);
    const std::vector<qint64> tabela = r.InicioPagina();
    ASSERT_EQ(tabela.size(), 5u);
    EXPECT_EQ(tabela[0], 0);
    EXPECT_EQ(tabela[1], 1);
    EXPECT_EQ(tabela[4], r.Texto().size()) << "the table ends at the text's length";
    struct Caso {
        const char *de, *ate, *copias, *banco;
        QList<QList<int>> trabalhos;
    };
    const Caso casos[] = {
        {"0", "9", "1", "SQL", {{1}, {2}, {3}}},  // clamped to the report's pages, a job a page
        {"2", "1", "1", "SQL", {{2}}},            // a last page before the first: the first alone
        {"3", "3", "abc", "SQL", {{3}}},          // copies that read 0: one
        {"1.6", "2.5", "0", "SQL", {{2}}},        // to the nearest, a half to the even
        {"", "", "", "SQL", {{1}}},
        {"2", "3", "2", "ODBC", {{2, 3}, {2, 3}}},  // another engine: a job a copy
        {"2", "3", "2", "sql", {{2, 3}, {2, 3}}},   // "SQL" exactly
    };
    for (const Caso& c : casos) {
        impressora.trabalhos.clear();
        ambiente.bancoDados = QString::fromLatin1(c.banco);
        RelatorioAbsenteismo rc(alvo.abre(), &impressora);
        ASSERT_EQ(rc.Executa(gConexao, Opcoes(false, false, true), ambiente), ResultadoAbsenteismo::Previa);
        ASSERT_EQ(rc.Paginas(), 3) << "51 lines a page";
        QString erro;
        EXPECT_TRUE(rc.ImprimePaginas(QString::fromLatin1(c.de), QString::fromLatin1(c.ate),
                                      QString::fromLatin1(c.copias), false, &erro))
            << c.de << "-" << c.ate << erro.toStdString();
        EXPECT_EQ(impressora.folhas(), c.trabalhos) << c.de << "-" << c.ate << " " << c.copias << " " << c.banco;
    }
    // Raw pages: one job to the quick-print target.
    alvo.trabalhos->clear();
    EXPECT_TRUE(r.ImprimePaginas("2", "3", "2", true, nullptr));
    ASSERT_EQ(alvo.trabalhos->size(), 1);
    const QByteArray& bytes = alvo.trabalhos->front();
    EXPECT_TRUE(bytes.startsWith("\x0f\r\n"));
    EXPECT_TRUE(bytes.endsWith("\x0c\r\n\x12\r\n"));
    EXPECT_EQ(bytes.count("\x0c\r\n"), 4);
    EXPECT_EQ(bytes.count("FL.    2"), 2);
    EXPECT_FALSE(bytes.contains("FL.    1"));
}

TEST_F(DbRelatorioAbsenteismo, TheSpreadsheetPrintsAsOnePage) {
    OpcoesAbsenteismo o = Opcoes(false, false, false);
    o.modeloRelatorio = false;
    RelatorioAbsenteismo r(alvo.abre(), &impressora);
    ASSERT_EQ(r.Executa(gConexao, o, ambiente), ResultadoAbsenteismo::Concluido);
    ASSERT_EQ(impressora.trabalhos.size(), 1);
    ASSERT_EQ(impressora.trabalhos[0].size(), 1);
    EXPECT_EQ(impressora.trabalhos[0][0].size(), 11);
    EXPECT_TRUE(impressora.trabalhos[0][0][0].startsWith("PERIODO: 01/01/2024 A 31/01/2024\t01\t0101\t0102\t02\tTOTAL"));

    impressora.trabalhos.clear();
    o.visualisaAntes = true;
    ASSERT_EQ(r.Executa(gConexao, o, ambiente), ResultadoAbsenteismo::Previa);
    EXPECT_EQ(r.Paginas(), 0);
    EXPECT_EQ(r.PaginasImpressas(), 1);
    EXPECT_EQ(r.InicioPagina(), (std::vector<qint64>{0, r.Texto().size()}));
    EXPECT_TRUE(r.ImprimePaginas("1", "5", "1", false, nullptr));
    ASSERT_EQ(impressora.trabalhos.size(), 1);
    EXPECT_EQ(impressora.trabalhos[0], QList<QStringList>{relatorios::LinhasDoTexto(r.Texto())});
}

TEST_F(DbRelatorioAbsenteismo, WaysARunStops) {
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/relatorio.txt"));
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        OpcoesAbsenteismo opcoes;
        ResultadoAbsenteismo resultado;
        QString mensagem;  // how it begins
    };
    const Caso casos[] = {
        {"a file without a name", [] {}, Opcoes(true, true, false, QStringLiteral("   ")),
         ResultadoAbsenteismo::Recusado, QString::fromUtf8(kSemArquivoAbsenteismo)},
        {"a file in a folder that does not exist", [] {}, Opcoes(true, true, false, semPasta),
         ResultadoAbsenteismo::Falhou, "Não foi possível abrir \"" + QDir::toNativeSeparators(semPasta)},
        {"the same beside the preview", [] {}, Opcoes(true, false, true, semPasta), ResultadoAbsenteismo::Falhou,
         "Não foi possível abrir \"" + QDir::toNativeSeparators(semPasta)},
        {"a quick-print target that cannot be opened", [this] { alvo.falha = true; }, Opcoes(false, true, false),
         ResultadoAbsenteismo::Falhou, QStringLiteral("Não foi possível imprimir em \"LPT9\"")},
        {"no day row in the period", [] { gConexao.exec("Delete from dnvApontamentos"); }, Opcoes(false, true, false),
         ResultadoAbsenteismo::SemDados, QString::fromUtf8(kSemApontamentoAbsenteismo)},
        {"no structure node", [] { gConexao.exec("Delete from dnvEstruturaOrganizacional"); },
         Opcoes(false, true, false), ResultadoAbsenteismo::SemDados, QString::fromUtf8(kSemEstruturaAbsenteismo)},
    };
    for (const Caso& c : casos) {
        c.prepara();
        alvo.trabalhos->clear();
        RelatorioAbsenteismo r(alvo.abre(), &impressora);
        EXPECT_EQ(r.Executa(gConexao, c.opcoes, ambiente), c.resultado) << c.nome;
        EXPECT_TRUE(r.Mensagem().startsWith(c.mensagem)) << c.nome << ": " << r.Mensagem().toStdString();
        EXPECT_TRUE(alvo.trabalhos->isEmpty()) << c.nome;
        EXPECT_TRUE(impressora.trabalhos.isEmpty()) << c.nome;
        EXPECT_FALSE(QFile::exists(semPasta)) << c.nome;
        EXPECT_TRUE(r.Texto().isEmpty()) << c.nome;
    }
}

// The waiting panel names each table as the run reads it, then the report being prepared;
// a period without day rows stops after that last caption.
TEST_F(DbRelatorioAbsenteismo, CaptionsOfTheRunsSteps) {
    const QStringList todas{QStringLiteral("Aguarde, carregando tabela de Estrutura Organizacional ..."),
                            QStringLiteral("Aguarde, carregando tabela de Justificativas ..."),
                            QStringLiteral("Aguarde, carregando tabela de Apontamentos ..."),
                            QStringLiteral("Aguarde, preparando relatório ...")};
    for (bool semDias : {false, true}) {
        if (semDias)
            gConexao.exec("Delete from dnvApontamentos");
        QStringList legendas;
        ambiente.legenda = [&](const QString& t) { legendas << t; };
        RelatorioAbsenteismo r(alvo.abre(), &impressora);
        EXPECT_EQ(r.Executa(gConexao, Opcoes(false, false, true), ambiente),
                  semDias ? ResultadoAbsenteismo::SemDados : ResultadoAbsenteismo::Previa);
        EXPECT_EQ(legendas, todas) << semDias;
    }
}

// Holidays on which an observation was typed keep out of the days to be worked, whatever the
// text reads; a working day whose text says "FERIADO" is one to be worked. Added to the
// fixture's month (Real 8):
//   60 Thu 11  holiday, "Feriado de Corpus Christi" typed through the excuse entry's text
//              ("FERIADO Feriado de Corpus Chr")                        not to be worked
//   10 Fri 12  holiday, its text written over ("COMPENSADO")           not to be worked
//   60 Fri 12  working day, present 8.00, its text "FERIADO PONTE"     to be worked, present
// By hand: FABRICA (60) Real 3 + 1 = 4, present 1 + 1 = 2, 7,30 + 8,00 = 15,30 of presence;
// LOJA (10) as it was; TOTAL Real 9, present 4, 23,15 + 8,00 = 31,15. The card line of the
// 11th leads with the day's kind.
TEST_F(DbRelatorioAbsenteismo, AHolidayWithATypedObservationIsNotADayToBeWorked) {
    Apontamento feriado;
    feriado.Feriado = QStringLiteral("S");
    feriado.Folga = QStringLiteral("N");
    const QString texto = calculo::ObservacaoDoDia(feriado, QStringLiteral("Feriado de Corpus Christi"));
    const char* insere = "Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Horario1, "
                         "Apont01, Observacoes, HorasTrabalhadas, Feriado, Folga) values (1, ?, ?, '08:00', ?, ?, ?, ?, 'N')";
    gConexao.exec(insere, {60, QStringLiteral("20240111"), QString(), texto, 0, QStringLiteral("S")});
    gConexao.exec(insere, {10, QStringLiteral("20240112"), QString(), QStringLiteral("COMPENSADO"), 0, QStringLiteral("S")});
    gConexao.exec(insere, {60, QStringLiteral("20240112"), QStringLiteral("08.00"), QStringLiteral("FERIADO PONTE"), 8.0,
                           QStringLiteral("N")});

    RelatorioAbsenteismo r(alvo.abre(), &impressora);
    ASSERT_EQ(r.Executa(gConexao, Opcoes(false, false, true), ambiente), ResultadoAbsenteismo::Previa)
        << r.Mensagem().toStdString();
    QStringList linhas;
    for (const QString& l : r.Texto().split(u'\n'))
        linhas << text::trimRight(QString(l).remove(u'\r'));
    const QStringList esperadas = {
        "0101       LOJA                  1      3      2                    1             15,45       8,00       8,00"
        "        ,15        ,15",
        "02         FABRICA               1      4      2             1      1             15,30       8,00            "
        "       ,30",
        "           TOTAL                 3      9      4      1      1      2      1      31,15      16,00      16,00"
        "        ,45        ,15"};
    for (const QString& e : esperadas)
        EXPECT_TRUE(linhas.contains(e)) << e.toStdString() << "\n" << r.Texto().toStdString();

    // The time card of the same month: the 11th's observation after its kind.
    using namespace console;
    struct Corpos {
        Corpos() {
            LimpaCorposConsole();
            cartao::InstalaCorposCartao();
        }
        ~Corpos() { LimpaCorposConsole(); }
    } corpos;
    ParametrosConsole p = consoleteste::Parametros(gConexao);
    gRotina = QStringLiteral("08");
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
    ctx.opcoes = consoleteste::Opcoes();
    gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
    AtivacaoConsole(gConexao, ctx, p);
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    ASSERT_TRUE(ctx.saida && ctx.saida->previa());
    const QStringList cartao = ctx.saida->previa()->texto().split(u'\n');
    const auto dia = std::find_if(cartao.begin(), cartao.end(),
                                  [](const QString& l) { return l.contains(QLatin1String("11/01")); });
    ASSERT_NE(dia, cartao.end()) << ctx.saida->previa()->texto().toStdString();
    EXPECT_TRUE(dia->contains(QLatin1String("FERIADO Feriado"))) << dia->toStdString();
}
