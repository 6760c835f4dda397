// The complete time card of 1,000 employees over one month (31,000 day rows, two years of
// them before the month, five years of bank movements) through the console's run, end to
// end: activation, load, the cards and their overtime splits, the raw output's bytes to a
// file, the changed band columns written and committed. Against a bare loop of the SQLite C
// API doing the run's reads and writes with the run's own statements (taken from its traced
// run): its one-off reads as it made them, its selection of an employee's day rows (once for
// each, as the run makes it on SQLite) read row by
// row into one employee's reused rows, its one selection of the bank balances read alongside, each
// day line built from its row straight into one reused buffer in the file's encoding (the
// headers, totals and control lines between them taken as the run wrote them), written to a
// file as the run writes it (provisional, on the disk before the commit, put in place after),
// the same band updates in one transaction (WAL). Before timing, the program runs once: its
// band updates are what the bare loop writes, the loop's output is compared with the run's
// byte for byte, its statements are counted and its band columns compared against the run's.
// "pico_MB": the peak resident memory of the program's run alone.
#include "ComparaExecucao.h"
#include "Medicao.h"
#include "MemoriaPostgres.h"
#include "LigacaoAtrasada.h"
#include "MesConsole.h"
#include "DiaReusado.h"
#include "ReproducaoSql.h"
#include "TracoSql.h"
#include "ViagensPostgres.h"
#include "core/Globals.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Connection.h"
#include "platform/text/GravacaoArquivo.h"
#include "reports/SaidaRelatorio.h"
#include "reports/ConsoleTeste.h"
#include "reports/ExecucaoConsole.h"
#include "reports/cartao/CorpoCartao.h"
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;
constexpr int kDias = 31;

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}
// The generated month (kept for a scripts/bench run: mesconsole::GeraBanco).
QString& caminhoBanco() {
    static QString c = pasta().filePath(QStringLiteral("cartao.db"));
    return c;
}
QString arquivoBanco() { return caminhoBanco(); }
QString arquivoTrabalho() { return pasta().filePath(QStringLiteral("trabalho.db")); }

// The company, `empregados` employees, their month and two bank movements each; with the
// history, the two years of day rows before the month and five years of bank movements.
void geraDados(db::Connection& c, int empregados, bool historia) {
    CriaBancoNovo(c);
    modelo::registraChaves();
    VerificaEstruturaBD(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, NumInscricao, EOTam1, EOTam2, EODescricao1, "
           "EODescricao2, EventoApontamento, RegraApontamento) values (1, 'EMPRESA ALFA', '12345678000199', 2, 2, "
           "'DIRETORIA', 'SETOR', 1, 0)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '0101', 'LOJA')");
    c.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, HESemLim2, EvHESem1, "
           "EvHESem2, HESabLim1, EvHESab1, HEDomLim1, EvHEDom1, HEFolLim1, EvHEFol1, EvAdicionalNoturno) "
           "values (1, 'PADRAO', 'D', 1, 10, 101, 102, 4, 103, 8, 104, 8, 105, 110)");
    db::Transaction tx(c);
    QSqlQuery e(c.database());
    e.prepare("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
              "DataAdmissao, RemuneracaoFormaPagamento, BaseMensalHoras, NumeroChapa, PISNumero, CTPSNumero, "
              "CTPSSerie) values (1, ?, ?, 'OPERADOR', '0101', '20200101', ?, 220, ?, '12011223344', '1234', '001')");
    QSqlQuery d(c.database());
    d.prepare("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, Folga, "
              "Ferias, Feriado, Horario1, Horario2, Horario3, Horario4, FuncaoRelogio, Justificativa, Observacoes, "
              "Apont01, Apont02, Apont03, Apont04, HorasTrabalhadas, HorasTotais, HorasExtras, AdicNoturno, "
              "Atrasos, AtrasosBH, HorasExtrasBH, Faltas, FaltasEmHoras) values (1, ?, ?, ?, 'N', 'N', 'N', "
              "'08:00', '12:00', '13:00', '17:00', '', 0, ?, '08.00', '12.00', '13.00', ?, 8, 8, ?, ?, ?, ?, ?, "
              "?, ?)");
    QSqlQuery b(c.database());
    b.prepare("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, "
              "HorasCredito, Tipo) values (1, ?, ?, '000001', ?, ?, ?, 'A')");
    const char* semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    for (int n = 1; n <= empregados; ++n) {
        e.bindValue(0, n);
        e.bindValue(1, QStringLiteral("EMPREGADO %1 DA SILVA").arg(n));
        e.bindValue(2, n % 4 ? QStringLiteral("1") : QStringLiteral("5"));
        e.bindValue(3, QString::number(n % 9000));
        if (!e.exec()) throw std::runtime_error("employee");
        for (int k = 1; k <= kDias; ++k) {
            const QDate data(2024, 3, k);
            const int dow = data.dayOfWeek() % 7;
            const bool falta = (n + k) % 17 == 0;
            d.bindValue(0, n);
            d.bindValue(1, data.toString(QStringLiteral("yyyyMMdd")));
            d.bindValue(2, QString::fromLatin1(semana[dow]));
            d.bindValue(3, k % 10 == 0 ? QStringLiteral("HORAS BH") : QString());
            d.bindValue(4, QStringLiteral("%1.%2").arg(18 + (n + k) % 3).arg((n * k) % 60, 2, 10, QLatin1Char('0')));
            d.bindValue(5, ((n + k) % 3) + ((n * k) % 60) / 100.0);
            d.bindValue(6, k % 7 == 0 ? 0.45 : 0.0);
            d.bindValue(7, k % 5 == 0 ? 0.15 : 0.0);
            d.bindValue(8, k % 5 == 0 ? 0.15 : 0.0);
            d.bindValue(9, k % 10 == 0 ? 1.0 : 0.0);
            d.bindValue(10, falta ? 1.0 : 0.0);
            d.bindValue(11, falta ? 8.0 : 0.0);
            if (!d.exec()) throw std::runtime_error("day");
        }
        for (const auto& [data, deb, cred] : {std::tuple{"20240215", 0.0, 2.30}, std::tuple{"20240310", 0.15, 0.0}}) {
            b.bindValue(0, n);
            b.bindValue(1, QString::fromLatin1(data));
            b.bindValue(2, cred > 0 ? QStringLiteral("HORAS EXTRAS") : QStringLiteral("ATRASOS"));
            b.bindValue(3, deb);
            b.bindValue(4, cred);
            if (!b.exec()) throw std::runtime_error("bank");
        }
    }
    tx.commit();
    if (!historia) return;
    mesconsole::CopiaAnosAnteriores(c);
    mesconsole::InsereHistoricoBanco(c, empregados);
}
void geraDados(db::Connection& c) { geraDados(c, kEmpregados, true); }

void geraBanco() {
    caminhoBanco() = mesconsole::GeraBanco(caminhoBanco(), [](db::Connection& c) { geraDados(c); });
}

void prepara() {
    static bool feito = false;
    if (feito) return;
    geraBanco();
    // The generator's memory goes back to the system: the peak is the run's.
    malloc_trim(0);
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    feito = true;
}

OpcoesRunConsole opcoes(const QString& saida) {
    OpcoesRunConsole o = consoleteste::Opcoes();
    o.dtpDataInicial = QDate(2024, 3, 1);
    o.dtpDataFinal = QDate(2024, 3, 31);
    o.txtCompetencia = QStringLiteral("03/2024");
    o.chkMatricial = true;
    o.chkVisualisaAntes = false;
    o.optSaidaArquivo = true;
    o.txtArquivo = saida;
    return o;
}

// The run's output file as the run writes it: the bytes under a provisional name, on the disk
// before the commit; its path. Once committed, colocaArquivo puts it in place (flushed,
// renamed, the folder flushed).
QString gravaProvisorio(const QString& caminho, const QByteArray& bytes) {
    const QString provisorio = caminho + QStringLiteral(".novo");
    relatorios::DestinoArquivo d(mesconsole::AlvoExiste(provisorio));
    if (!d.abre() || !d.grava(bytes) || !d.conclui()) throw std::runtime_error(d.erro().toStdString());
    return provisorio;
}

void colocaArquivo(const QString& provisorio, const QString& caminho) {
    QString motivo;
    if (!text::ColocaNoLugar(provisorio, caminho, &motivo)) throw std::runtime_error(motivo.toStdString());
}

// The program's run over `c`; its raw output to the file `saida`.
void Programa(db::Connection& c, const QString& saida) {
    const console::ParametrosConsole p = consoleteste::Parametros(c);
    ContextoConsole ctx;
    ctx.modo = console::ModoConsole::porCodigo(QLatin1Char('1'));
    ctx.opcoes = opcoes(saida);
    gRotina = QStringLiteral("08");
    gOpcao = QStringLiteral("612");
    mesconsole::AbreAuditoria(c);
    console::AtivacaoConsole(c, ctx, p);
    if (console::ExecutaConsole(c, ctx, p) != console::ResultadoConsole::Concluida)
        throw std::runtime_error("the card's run failed");
}

// The same on the working copy.
void Programa(const QString& saida) {
    db::Connection c;
    c.openSqlite(arquivoTrabalho());
    Programa(c, saida);
}
// What the program made and wrote, for the bare loop to make and write the same: its
// statements (from its traced run, with the values of each execution: the day rows, the bank
// balances' one selection, the band update; the one-off reads, the employees among them, as it
// made them), its bytes and the band columns of each row it updated, in its order.
struct Escrita {
    compara::Instrucao dias, saldo, auditoria;
    std::string atualiza, empregados;
    std::string diasPostgres;  // the day rows' one selection on the server (its run's)
    std::string auditoriaPostgres;  // and its audit row's INSERT there
    std::vector<traco::Execucao> avulsas;
    std::vector<std::string> proprias() const { return {dias.sql, saldo.sql, atualiza, auditoria.sql}; }
    QByteArray bytes;
    // The output around the day lines: before the k-th day line the program's bytes
    // bytes.mid(antes[k].first, antes[k].second) (the headers, totals and control lines the
    // loop takes as the run wrote them), after the last the rest from `fim`.
    std::vector<std::pair<qsizetype, qsizetype>> antes;
    qsizetype fim = 0;
    struct Faixa {
        int empregado;
        std::string data;
        double qtd[4];
        int eve[4];
    };
    std::vector<Faixa> faixas;
};
Escrita& escrita() {
    static Escrita e;
    return e;
}

// The texts of the day line among the columns the loop keeps of the run's day rows.
const std::vector<apontamento::Coluna>& TextosDia() {
    using namespace apontamento;
    static const std::vector<Coluna> t = {ColDiaSemana, ColHorario1, Coluna(ColHorario1 + 1), Coluna(ColHorario1 + 2),
                                          Coluna(ColHorario1 + 3), ColApont01, Coluna(ColApont01 + 1),
                                          Coluna(ColApont01 + 2), Coluna(ColApont01 + 3), ColFuncaoRelogio,
                                          ColObservacoes};
    return t;
}

// The card's day line with the bank's columns, built here from the row straight into `b` in
// the file's encoding (the texts are one byte a character below U+0100), its fields padded in
// place: "|dd/mm/yyyy-Ddd|", the schedule's four times, the first four punches (five
// characters each, one blank between), the clock's function, overtime and night premium,
// absences, lateness and rest (hours of a paid-by-the-hour employee, else the stored day
// counts), the bank's credit and debit, the excuse's code and the observation (blank when it
// is the bank's mark), then the line end.
class LinhaDia {
public:
    static void escreve(QByteArray& b, const Apontamento& d, bool horista) {
        // Written through a pointer into the reused buffer, grown past the longest line once
        // and cut back to what was written.
        const qsizetype inicio = b.size();
        b.resize(inicio + kMaiorLinha);
        char* p = b.data() + inicio;
        const ResultadosDia& r = d.atual;
        *p++ = '|';
        p = dois(p, d.DataApontamento.day());
        *p++ = '/';
        p = dois(p, d.DataApontamento.month());
        *p++ = '/';
        p = numero(p, d.DataApontamento.year(), 4);
        *p++ = '-';
        p = texto(p, d.DiaSemana, 3);
        *p++ = '|';
        for (int h = 0; h < 4; ++h) {
            if (h) *p++ = ' ';
            p = texto(p, d.Horario[size_t(h)], 5);
        }
        *p++ = '|';
        for (int h = 0; h < 4; ++h) {
            if (h) *p++ = ' ';
            p = texto(p, d.Apont[size_t(h)].vista(), 5);
        }
        *p++ = '|';
        *p++ = d.FuncaoRelogio.isEmpty() ? ' ' : char(d.FuncaoRelogio.at(0).unicode());
        p = minutos(p, r.HorasExtras);
        *p++ = ' ';
        p = minutos(p, r.AdicNoturno);
        p = literal(p, " | ");
        p = horista ? minutos(p, r.FaltasEmHoras) : centesimos(p, r.Faltas);
        *p++ = ' ';
        p = minutos(p, r.Atrasos);
        *p++ = ' ';
        p = horista ? minutos(p, r.DSREmHoras) : centesimos(p, r.DSR);
        p = literal(p, " |");
        p = minutos(p, r.HorasExtrasBH);
        *p++ = ' ';
        p = minutos(p, r.AtrasosBH + r.FaltasBH + r.DSRBH);
        *p++ = '|';
        p = d.Justificativa ? numero(p, d.Justificativa, 4) : brancos(p, 4);
        *p++ = '-';
        p = d.Observacoes.contains(QLatin1String("BH")) ? brancos(p, 15) : texto(p, d.Observacoes, 15);
        p = literal(p, "|\r\n");
        b.resize(p - b.constData());
    }

private:
    // Room for the widest line: the fixed fields, the figures at their widest (20 digits,
    // sign and comma each) and the texts cut to their places.
    static constexpr qsizetype kMaiorLinha = 512;

    template <size_t N>
    static char* literal(char* p, const char (&s)[N]) {
        std::memcpy(p, s, N - 1);
        return p + N - 1;
    }
    static char* brancos(char* p, qsizetype n) {
        std::memset(p, ' ', size_t(n));
        return p + n;
    }
    static char* dois(char* p, int n) {
        p[0] = char('0' + n / 10 % 10);
        p[1] = char('0' + n % 10);
        return p + 2;
    }
    // The digits of `a` (not negative) ending just before `fim`; where they start.
    static char* digitos(char* fim, unsigned long long a) {
        do {
            *--fim = char('0' + a % 10);
            a /= 10;
        } while (a);
        return fim;
    }
    // `s` (its `k` bytes) right-aligned in `largura` places (wider when it needs).
    static char* alinhado(char* p, const char* s, qsizetype k, qsizetype largura) {
        if (k < largura) p = brancos(p, largura - k);
        std::memcpy(p, s, size_t(k));
        return p + k;
    }
    static unsigned long long absoluto(long long n) {
        return n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    }
    // `n` right-aligned in `largura` places (wider when it needs).
    static char* numero(char* p, long long n, int largura) {
        char s[24];
        char* fim = s + sizeof s;
        char* i = digitos(fim, absoluto(n));
        if (n < 0) *--i = '-';
        return alinhado(p, i, fim - i, largura);
    }
    // Cut or padded with blanks to `largura`.
    static char* texto(char* p, QStringView s, int largura) {
        const qsizetype n = std::min<qsizetype>(s.size(), largura);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            *p++ = c < 0x100 ? char(c) : '?';
        }
        return brancos(p, largura - n);
    }
    // A figure of five places, "##,##": blanks for 0, no leading zero.
    static char* centesimos(char* p, long long c) {
        if (!c) return brancos(p, 5);
        const unsigned long long a = absoluto(c);
        char s[32];
        char* fim = s + sizeof s;
        char* i = fim;
        *--i = char('0' + a % 10);
        *--i = char('0' + a / 10 % 10);
        *--i = ',';
        if (a >= 100) i = digitos(i, a / 100);
        if (c < 0) *--i = '-';
        return alinhado(p, i, fim - i, 5);
    }
    // Minutes as h,mm.
    static char* minutos(char* p, long long m) {
        const long long a = m < 0 ? -m : m;
        return centesimos(p, (m < 0 ? -1 : 1) * (a / 60 * 100 + a % 60));
    }
};

// The bare loop: the run's one-off reads, its selection of an employee's day rows (once for
// each with the run's values, as the run makes it on SQLite) read row by row into one
// employee's reused rows (every column in its stored type), his bank balance from the run's
// one selection of them read alongside; the run's bytes to its provisional file and its band
// updates, with its values, in one transaction (WAL), the file put in place once committed. With `traca` (the check) it follows its statements.
std::unique_ptr<traco::Traco> LacoBase(const QString& saida, bool traca = false) {
    const Escrita& w = escrita();
    compara::Laco l(arquivoTrabalho(), traca);
    l.iniciaEscrita();
    std::vector<EmpregadoConsole> empregados;
    long long lido = compara::LeEmpregados(l, w.avulsas, w.empregados, empregados);
    compara::DiasDoLaco dias(l, w.dias, TextosDia());
    compara::Repetida saldo(l, w.saldo);
    diareusado::SaldosBanco saldos(saldo.proxima());
    diareusado::Buffer buffer;
    // The output built here: each day line from its row, the rest as the run wrote it.
    static QByteArray saidaLaco;
    saidaLaco.clear();
    saidaLaco.reserve(w.bytes.size());
    size_t linha = 0;
    for (const EmpregadoConsole& e : empregados) {
        lido += dias.carrega(buffer, e.CodigoEmpregado);
        lido += saldos.empregado(e.CodigoEmpregado);
        const bool horista = e.RemuneracaoFormaPagamento.trimmed() == QLatin1String("5");
        // The days of his contract ("yyyyMMdd" as numbers; no dismissal, no end).
        const int admissao = e.DataAdmissao.toInt(), rescisao = e.RescisaoDataSaida.trimmed().toInt();
        for (const Apontamento& d : buffer.dias()) {
            const QDate& x = d.DataApontamento;
            const int ymd = x.year() * 10000 + x.month() * 100 + x.day();
            if (ymd < admissao || (rescisao && ymd > rescisao)) continue;
            if (linha >= w.antes.size()) throw std::runtime_error("the loop wrote more day lines than the card");
            saidaLaco.append(w.bytes.constData() + w.antes[linha].first, w.antes[linha].second);
            LinhaDia::escreve(saidaLaco, d, horista);
            ++linha;
        }
    }
    if (linha != w.antes.size()) throw std::runtime_error("the loop wrote fewer day lines than the card");
    saidaLaco.append(w.bytes.constData() + w.fim, w.bytes.size() - w.fim);
    benchmark::DoNotOptimize(lido);
    const QString provisorio = gravaProvisorio(saida, saidaLaco);
    sqlite3_stmt* up = l.prepara(w.atualiza);
    for (const Escrita::Faixa& f : w.faixas) {
        for (int k = 0; k < 4; ++k) {
            sqlite3_bind_double(up, 1 + k, f.qtd[k]);
            sqlite3_bind_int64(up, 5 + k, f.eve[k]);
        }
        sqlite3_bind_int64(up, 9, 1);
        sqlite3_bind_int64(up, 10, f.empregado);
        sqlite3_bind_text(up, 11, f.data.c_str(), -1, SQLITE_STATIC);
        l.conclui(up);
        sqlite3_reset(up);
    }
    l.executa("COMMIT");
    colocaArquivo(provisorio, saida);
    compara::GravaAuditoria(l, w.auditoria);
    return l.fecha();
}

// The program's run once, traced: its statements, its bytes, the band columns of the rows it
// updated (their keys from its statements' values); then the loop's run, which must make the
// same statements as many times and leave the same band columns.
void Confere() {
    static bool conferido = false;
    if (conferido) return;
    prepara();
    const QString saida = pasta().filePath(QStringLiteral("programa.txt"));
    const QString banco = pasta().filePath(QStringLiteral("conferencia.db"));
    Escrita& w = escrita();
    const std::unique_ptr<traco::Traco> tp =
        compara::RodaPrograma(arquivoBanco(), banco, [&](db::Connection& c) { Programa(c, saida); });
    w.dias = compara::DoPrograma(*tp, "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
    w.saldo = compara::DoPrograma(*tp, "Select CodigoEmpregado, COALESCE(SUM(", "dnvBancoHoras");
    w.atualiza = tp->primeira("UPDATE dnvApontamentos SET HorasExtrasQtd1 = ?");
    w.empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
    w.auditoria = compara::Auditoria(*tp);
    w.avulsas = traco::LeiturasAvulsas(*tp, w.proprias());
    w.bytes = traco::LeArquivo(saida);
    if (w.bytes.size() < kEmpregados * kDias * 131) throw std::runtime_error("the card's output is short");
    // Where the day lines stand in it ("|dd/mm/yyyy-" opens one): the loop builds those.
    {
        static const QRegularExpression dia(QStringLiteral("^\\|\\d\\d/\\d\\d/\\d{4}-"));
        qsizetype depois = 0;
        for (qsizetype i = 0; i < w.bytes.size();) {
            qsizetype f = w.bytes.indexOf('\n', i);
            f = f < 0 ? w.bytes.size() : f + 1;
            if (dia.match(QString::fromLatin1(w.bytes.constData() + i, std::min<qsizetype>(f - i, 12))).hasMatch()) {
                w.antes.emplace_back(depois, i - depois);
                depois = f;
            }
            i = f;
        }
        w.fim = depois;
        if (w.antes.size() < size_t(kEmpregados) * kDias) throw std::runtime_error("the card's day lines are missing");
    }
    const char* faixas = "Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, "
                         "HorasExtrasQtd4, HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 from "
                         "dnvApontamentos Where CodigoEmpresa = 1 Order by CodigoEmpregado, DataApontamento";
    {
        std::map<std::pair<int, std::string>, Escrita::Faixa> porChave;
        db::Connection c;
        c.openSqlite(banco);
        QSqlQuery q(c.database());
        q.exec(QString::fromUtf8(faixas));
        while (q.next()) {
            Escrita::Faixa x{q.value(0).toInt(), q.value(1).toString().toStdString(), {}, {}};
            for (int k = 0; k < 4; ++k) {
                x.qtd[k] = q.value(2 + k).toDouble();
                x.eve[k] = q.value(6 + k).toInt();
            }
            porChave[{x.empregado, x.data}] = x;
        }
        const QRegularExpression chave(QStringLiteral("CodigoEmpregado = (\\d+) AND DataApontamento = '(\\d{8})'"));
        for (const traco::Execucao& x : tp->execucoes()) {
            if (x.sql != w.atualiza) continue;
            const QRegularExpressionMatch m = chave.match(QString::fromStdString(x.expandida));
            if (!m.hasMatch()) throw std::runtime_error("no key in " + x.expandida);
            w.faixas.push_back(porChave.at({m.captured(1).toInt(), m.captured(2).toStdString()}));
        }
    }
    if (w.faixas.empty()) throw std::runtime_error("no band was written");
    medicao::Copia(arquivoBanco(), arquivoTrabalho());
    const std::unique_ptr<traco::Traco> tl = LacoBase(pasta().filePath(QStringLiteral("base.txt")), true);
    compara::Confere(*tp, *tl, w.proprias(), {{saida, pasta().filePath(QStringLiteral("base.txt")), "the card"}});
    compara::ConfereGravados(banco, arquivoTrabalho(), {faixas}, "the card's band columns and the loop's");
    conferido = true;
}

void BM_CartaoPontoBase(benchmark::State& state) {
    Confere();
    const QString saida = pasta().filePath(QStringLiteral("base.txt"));
    compara::MedeCopia(state, arquivoBanco(), arquivoTrabalho(), double(kEmpregados) * kDias, [&] { LacoBase(saida); });
    state.counters["bytes"] = double(escrita().bytes.size());
    state.counters["faixas"] = double(escrita().faixas.size());
}

void BM_CartaoPonto(benchmark::State& state) {
    Confere();
    const QString saida = pasta().filePath(QStringLiteral("programa.txt"));
    compara::MedeCopia(state, arquivoBanco(), arquivoTrabalho(), double(kEmpregados) * kDias, [&] { Programa(saida); });
}

// The run's own reads and writes replayed with no body (reproducao::MedeReproducao).
void BM_CartaoPontoReproducao(benchmark::State& state) {
    prepara();
    reproducao::MedeReproducao(state, arquivoBanco(), [](db::Connection& c, const QString& pasta) {
        Programa(c, pasta + QStringLiteral("/programa.txt"));
    });
}

void BM_CartaoPontoMemoria(benchmark::State& state) {
    prepara();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(arquivoBanco(), arquivoTrabalho());
        state.ResumeTiming();
        medicao::ZeraPico();
        const double antes = medicao::PicoMB();
        Programa(pasta().filePath(QStringLiteral("memoria.txt")));
        state.counters["antes_MB"] = antes;
        pico = medicao::PicoMB();
    }
    state.counters["pico_MB"] = pico;
}

// ---- The same month on a PostgreSQL server (TAVRINO_BENCH_PG, a conninfo), in a schema of
// its own dropped at the end; the band columns are cleared before each run, so that each
// writes them all again.
mesconsole::EsquemaPostgres& Postgres() {
    static mesconsole::EsquemaPostgres b(QStringLiteral("bench_cartao"), [](db::Connection& c) { geraDados(c); });
    static const bool fechamento = [] {
        qAddPostRoutine([] { Postgres().fecha(); });
        return true;
    }();
    (void)fechamento;
    return b;
}

void BM_CartaoPontoPostgreSQL(benchmark::State& state) {
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    mesconsole::EsquemaPostgres& b = Postgres();
    if (!b.pronto()) {
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    const QString saida = pasta().filePath(QStringLiteral("postgres.txt"));
    compara::Mede(
        state, [&] { Programa(b.conexao(), saida); },
        [&] { libpq::LimpaFaixas(b.conexao()); }, double(kEmpregados) * kDias);
}

// The same run over a link delayed 2 ms each way (atraso::Proxy), against the run on the socket.
void BM_CartaoPontoAtrasoPostgreSQL(benchmark::State& state) {
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    mesconsole::EsquemaPostgres& b = Postgres();
    db::Connection atrasada;
    if (!b.pronto() || !atraso::AbreAtrasada(atrasada, b.esquema())) {
        state.SkipWithError("TAVRINO_BENCH_PG or TAVRINO_BENCH_PG_TCP is not set");
        return;
    }
    const QString saida = pasta().filePath(QStringLiteral("atraso.txt"));
    atraso::Mede(
        state, atrasada, [&](db::Connection& c) { Programa(c, saida); }, [&] { libpq::LimpaFaixas(b.conexao()); });
    atrasada.close();
}

// The bare libpq loop on the program's session: the run's statements (those of its SQLite run,
// the same on this server: the one-off reads as it made them, the day rows locked for the
// run, the bank balances' one selection), the same output
// bytes to a file, the band columns sent by COPY into a temporary table and written by one
// UPDATE ... FROM, as the program's writer does; one transaction.
void LacoPostgres(db::Connection& c, const QString& saida) {
    const Escrita& w = escrita();
    PGconn* pg = libpq::Sessao(c);
    libpq::Executa(pg, "BEGIN");
    std::vector<std::string> empregados;
    size_t lido = libpq::Le(pg, w.avulsas, [&](const traco::Execucao& x, const pg_result* r, int i) {
        if (x.sql == w.empregados) empregados.emplace_back(PQgetvalue(r, i, 0));
    });
    if (empregados.empty()) throw std::runtime_error("the loop's replay of the run's reads selected no employee");
    std::string lista = "{";
    for (const std::string& e : empregados) lista += (lista.size() > 1 ? "," : "") + e;
    lido += libpq::Bytes(libpq::Executa(pg, w.diasPostgres, {lista + "}", "20240301", "20240331", "1"}).get());
    lido += libpq::Bytes(libpq::Executa(pg, libpq::Numerado(w.saldo.sql),
                                        {"1", "20240301", "20240331", empregados.front(), empregados.back()})
                             .get());
    benchmark::DoNotOptimize(lido);
    const QString provisorio = gravaProvisorio(saida, w.bytes);
    libpq::Executa(pg, "CREATE TEMP TABLE laco_faixas ON COMMIT DROP AS SELECT CodigoEmpresa, CodigoEmpregado, "
                       "DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, HorasExtrasQtd4, "
                       "HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 FROM dnvApontamentos "
                       "WITH NO DATA");
    std::string linhas;
    char linha[160];
    for (const Escrita::Faixa& f : w.faixas) {
        const int n = std::snprintf(linha, sizeof linha, "1\t%d\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%d\t%d\t%d\n",
                                    f.empregado, f.data.c_str(), f.qtd[0], f.qtd[1], f.qtd[2], f.qtd[3], f.eve[0],
                                    f.eve[1], f.eve[2], f.eve[3]);
        linhas.append(linha, size_t(n));
    }
    libpq::Copia(pg, "COPY laco_faixas FROM STDIN", linhas);
    libpq::Executa(pg, "UPDATE dnvApontamentos SET HorasExtrasQtd1 = laco_faixas.HorasExtrasQtd1, HorasExtrasQtd2 = "
                       "laco_faixas.HorasExtrasQtd2, HorasExtrasQtd3 = laco_faixas.HorasExtrasQtd3, HorasExtrasQtd4 = "
                       "laco_faixas.HorasExtrasQtd4, HorasExtrasEve1 = laco_faixas.HorasExtrasEve1, HorasExtrasEve2 = "
                       "laco_faixas.HorasExtrasEve2, HorasExtrasEve3 = laco_faixas.HorasExtrasEve3, HorasExtrasEve4 = "
                       "laco_faixas.HorasExtrasEve4 FROM laco_faixas WHERE dnvApontamentos.CodigoEmpresa = "
                       "laco_faixas.CodigoEmpresa AND dnvApontamentos.CodigoEmpregado = laco_faixas.CodigoEmpregado "
                       "AND dnvApontamentos.DataApontamento = laco_faixas.DataApontamento");
    libpq::Executa(pg, "COMMIT");
    colocaArquivo(provisorio, saida);
    libpq::GravaAuditoria(pg, w.auditoria, w.auditoriaPostgres);
}

// The bare loop on the same schema; the program's writes (taken from its SQLite run, the same
// month) before. The band columns cleared before each iteration, as for the program's.
void BM_CartaoPontoPostgreSQLBase(benchmark::State& state) {
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    Confere();
    mesconsole::EsquemaPostgres& b = Postgres();
    if (!b.pronto()) {
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    const QString saida = pasta().filePath(QStringLiteral("postgres-base.txt"));
    if (escrita().diasPostgres.empty()) {
        // The day rows as the program selects them there: one selection for the run.
        viagens::Conta programa(b.conexao());
        Programa(b.conexao(), saida);
        programa.total();
        escrita().diasPostgres =
            programa.primeiro("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
        escrita().auditoriaPostgres = programa.primeiro("INSERT", "dnvLOG");
    }
    compara::Mede(
        state, [&] { LacoPostgres(b.conexao(), saida); },
        [&] { libpq::LimpaFaixas(b.conexao()); }, double(kEmpregados) * kDias);
}

// The peak memory of the run at 5,000 employees × the month with five years of bank history
// (no earlier years of day rows: the run reads the month's rows only).
void BM_CartaoPontoMemoria5000(benchmark::State& state) {
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    const QString origem = pasta().filePath(QStringLiteral("cartao5000.db"));
    {
        db::Connection c;
        c.openSqlite(origem);
        geraDados(c, 5000, false);
        mesconsole::InsereHistoricoBanco(c, 5000);
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    compara::Mede(state, [&] {
        db::Connection c;
        c.openSqlite(origem);
        Programa(c, pasta().filePath(QStringLiteral("memoria5000.txt")));
    });
}

// The peak memory of the run on the PostgreSQL server at 5,000 employees × the month, with the
// two years of day rows and the five of bank movements before it (memoriapg::Mede).
void BM_CartaoPontoMemoria5000PostgreSQL(benchmark::State& state) {
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    memoriapg::Mede(
        state, QStringLiteral("cartao5000"), [](db::Connection& c, int n) { geraDados(c, n, false); },
        [](db::Connection& c) { Programa(c, pasta().filePath(QStringLiteral("memoria5000pg.txt"))); });
}

// The round trips of the run on PostgreSQL at 100 and at 1,000 employees (the same month).
void BM_CartaoPontoViagensPostgreSQL(benchmark::State& state) {
    LimpaCorposConsole();
    cartao::InstalaCorposCartao();
    viagens::Mede(
        state, QStringLiteral("bench_viagens_cartao"), [](db::Connection& c, int n) { geraDados(c, n, false); },
        [](db::Connection& c) { Programa(c, pasta().filePath(QStringLiteral("viagens.txt"))); });
}

} // namespace

BENCHMARK(BM_CartaoPontoViagensPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CartaoPontoMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CartaoPontoMemoria5000PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CartaoPontoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CartaoPontoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CartaoPontoAtrasoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CartaoPontoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CartaoPonto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CartaoPontoReproducao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CartaoPontoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
