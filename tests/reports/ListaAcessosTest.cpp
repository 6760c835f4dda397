// The access listing: its daily, complete-period and totals forms, the rest-break variant, the
// entry-time window, the employee's and the report's totals.
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "reports/acessos/CorposAcessos.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

namespace {

// SetUp loads four employees and 56 accesses. A test picks the form with Forma, then runs Executa
// directly or through Previa, and reads the text, the page count and the totals left in ctx.
class ListaAcessos : public ComVirgula {
protected:
    void SetUp() override {
        ComVirgula::SetUp();
        ctx.mRazaoSocial = QString("EMPRESA TESTE").leftJustified(40);
        ctx.mNumInscricao = "012.345.678/0001-95";
        // The daily form's date is 5 March, yet the daily test counts accesses from 1 to 13 March:
        // the listing takes the rows it is given and does not pick them by this date.
        ctx.opcoes.dtpDataAcesso = QDate(2024, 3, 5);
        ctx.opcoes.dtpDataInicioAcesso = QDate(2024, 3, 1);
        ctx.opcoes.dtpDataFimAcesso = QDate(2024, 3, 31);
        ctx.opcoes.txtRelogioAcesso = "  ";
        // 5: 1.30, 0.45 and an access without exit; 12 (badge 0): 52 accesses of 0.45;
        // 20: none; 31: one entering at 07.59.
        Empregado(5, "55", "ANA");
        // The time is hours and minutes written as one number, not minutes: 130 is 1.30 and adds
        // 90 to the total.
        Acesso(5, "20240304", "08.00", "09.30", 130);
        Acesso(5, "20240305", "10.00", "10.45", 45);
        // With no exit the time is 0, but the access still counts: this employee has 3.
        Acesso(5, "20240305", "11.00", " ", 0);
        Empregado(12, "0", "BRUNO DE OLIVEIRA");
        // Four accesses a day over 1 to 13 March, entering from 06.00 to 06.51 so that no two are
        // alike. The time is 45 whatever the entry.
        for (int i = 0; i < 52; ++i)
            Acesso(12, QString("202403%1").arg(1 + i / 4, 2, 10, QChar('0')), QString("06.%1").arg(i, 2, 10, QChar('0')),
                   "07.00", 45);
        Empregado(20, "20", "CARLA");
        Empregado(31, "3100", "DANIEL");
        Acesso(31, "20240305", "07.59", "08.09", 10);
    }
    void Empregado(int codigo, const QString& chapa, const QString& nome) {
        EmpregadoConsole e;
        e.CodigoEmpregado = codigo;
        e.NumeroChapa = chapa;
        e.Nome = nome;
        ctx.mRsEmpregados.push_back(e);
    }
    void Acesso(int codigo, const QString& data, const QString& entrada, const QString& saida, qint64 tempo) {
        // The row is filled by position, so the values must keep the order of the fields of
        // ControleAcessoConsole.
        ctx.mRsControleAcessos.linhas.push_back({codigo, data, "1", entrada, saida, tempo, "1"});
    }
    // The tests use three pairs: true, true for the daily form; false, true for the complete
    // period; false, false for the totals only.
    void Forma(bool diario, bool completo) {
        ctx.opcoes.chkAcessoDiario = diario;
        ctx.opcoes.chkCompletoAcesso = completo;
    }
    void Executa(relatorios::SaidaRelatorio& saida) {
        // Indexed on each run because a test may replace the rows after SetUp.
        ctx.mRsControleAcessos.indexa([](const ControleAcessoConsole& a) { return a.CodigoEmpregado; });
        // The listing adds to these across employees and ctx outlives a run, so without the reset
        // a second run in the same test would start from the first one's totals.
        ctx.mTotPresentes = ctx.mHorasExtras = 0;
        relatorios::Paginador pag(saida, 60);
        acessos::DefinePaginasAcessos(pag, ctx, QDate(2024, 4, 2));
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
            ctx.mNomeEmpregado = ctx.empregadoAtual().Nome.leftJustified(40);
            // This text has exactly 41 characters and fills its field without padding.
            ctx.mDescricaoEstrutura = QString("01 PRODUCAO E MONTAGEM DE PECAS METALICAS").leftJustified(41);
            ctx.mHorarioDescanso = QString("11.00 AS 12.00").leftJustified(30);
            acessos::ListaAcessos(ctx, pag);
            // The context holds only the current employee's count, so it is saved before the next
            // one. The list is never cleared and is meaningful after a single run only.
            qtd << ctx.mQtdAcessosEmpregado;
        }
        paginas = pag.pagina();
    }
    QString Previa() {
        relatorios::SaidaPrevia previa;
        Executa(previa);
        previa.termina();
        return previa.texto();
    }
    ContextoConsole ctx;
    int paginas = 0;
    QList<int> qtd;
};

// The daily form over 56 accesses: the 56th opens page 2.
TEST_F(ListaAcessos, DailyPreviewMatchesGolden) {
    Forma(true, true);
    EXPECT_EQ(Previa().toUtf8(), LeArquivo(TAVRINO_GOLDEN_DIR "/AcessosDiarioPrevia.txt"));
    // Five header lines leave room for 55 accesses on a 60-line page, hence the second page for
    // 56.
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(ctx.mTotPresentes, 56);
    // The total is in minutes: 90 + 45 + 2340 + 10 = 2485. The access without exit adds nothing.
    EXPECT_EQ(ctx.mHorasExtras, 90 + 45 + 52 * 45 + 10);
}

TEST_F(ListaAcessos, DailyRestBreakVariantRawMatchesGolden) {
    Forma(true, true);
    // Set after SetUp and before the run; the rows are the same as in the plain daily test, so
    // only the variant changes the output.
    ctx.ambiente.variante.maveto = true;
    relatorios::DestinoMemoria bytes;
    relatorios::SaidaMatricial raw(bytes);
    raw.inicia();
    Executa(raw);
    raw.termina();
    EXPECT_EQ(bytes.bytes(), LeArquivo(TAVRINO_GOLDEN_DIR "/AcessosDiarioDescansoMatricial.txt"));
}

TEST_F(ListaAcessos, CompletePeriodPreviewMatchesGolden) {
    Forma(false, true);
    EXPECT_EQ(Previa().toUtf8(), LeArquivo(TAVRINO_GOLDEN_DIR "/AcessosPeriodoCompletoPrevia.txt"));
    // One count per employee in listing order, with a 0 for the one who has no access.
    EXPECT_EQ(qtd, (QList<int>{3, 52, 0, 1}));
}

// The rest-break variant leaves the period forms as they are.
TEST_F(ListaAcessos, PeriodTotalsPreviewMatchesGolden) {
    Forma(false, false);
    ctx.ambiente.variante.maveto = true;
    EXPECT_EQ(Previa().toUtf8(), LeArquivo(TAVRINO_GOLDEN_DIR "/AcessosPeriodoTotaisPrevia.txt"));
}

TEST_F(ListaAcessos, EntryTimeWindowTestsTheEntryOnly) {
    struct Caso {
        const char *inicio, *fim;
        QStringList listadas;  // entries of employee 31's accesses that are listed
    };
    // The window is typed with a colon and the punches are stored with a point, yet 08:00 to 12:00
    // takes in both 08.00 and 12.00 and leaves out 07.59 and 12.01. A blank entry passes when the
    // window starts at 00:00 or is blank, and fails when it starts at 08:00.
    const Caso casos[] = {
        {"00:00", "23:59", {"07.59", "08.00", "12.00", "12.01", " "}},
        {"  :  ", "  :  ", {"07.59", "08.00", "12.00", "12.01", " "}},
        {"08:00", "12:00", {"08.00", "12.00"}},
        {"00:00", "17:00", {"07.59", "08.00", "12.00", "12.01", " "}},
        {"13:00", "  :  ", {}},
    };
    ctx.mRsControleAcessos.linhas.clear();
    // Keeps only the last employee, 31, so each listed line belongs to the accesses added below.
    ctx.mRsEmpregados.erase(ctx.mRsEmpregados.begin(), ctx.mRsEmpregados.end() - 1);
    // All exits are 13.00, outside the 08:00 to 12:00 window, so a test of the exit would wrongly
    // empty that case. Each time is 1.00, which makes the total hours equal the count.
    for (const char* e : {"07.59", "08.00", "12.00", "12.01", " "})
        Acesso(31, "20240305", e, "13.00", 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + "-" + c.fim);
        ctx.opcoes.txtHoraInicioAcesso = c.inicio;
        ctx.opcoes.txtHoraFimAcesso = c.fim;
        Forma(true, true);
        const QStringList linhas = relatorios::LinhasDoTexto(Previa());
        QStringList entradas;
        // Trimming leaves a blank entry empty; padding to one character turns it back into the " "
        // used in the expected lists.
        for (const QString& l : linhas.mid(5))
            entradas << l.mid(101, 5).trimmed().leftJustified(1);
        EXPECT_EQ(entradas, c.listadas);
        EXPECT_EQ(ctx.mTotPresentes, c.listadas.size());
        // The totals form still gives the employee a line when every access fails: blank
        // count and time.
        Forma(false, false);
        const QStringList totais = relatorios::LinhasDoTexto(Previa()).mid(5);
        ASSERT_EQ(totais.size(), 1);
        const QString n = c.listadas.isEmpty() ? QString() : QString::number(c.listadas.size());
        EXPECT_EQ(totais[0].mid(105, 7), n.rightJustified(7));                          // count
        // With five accesses of 1.00 the total reads 5,00; with none the whole field is blank, not
        // zero.
        EXPECT_EQ(totais[0].mid(121), (n.isEmpty() ? n : n + ",00").rightJustified(10));  // 1.00 each
    }
}

} // namespace
