/*
 * Produces a repeatable month of time-clock data: registers in the database, a punch file for the
 * import to read, and the days that import should yield. GeraImportacao creates the tables, writes
 * the registers, then writes the file and returns its description; DiasEsperados takes that
 * description and works out the result without reading the database or the file. All three draw on
 * the same small rules about who works when, so changing a rule changes them together. A failed
 * prepared statement or file write throws std::runtime_error.
 */
#include "GeradorImportacao.h"
#include "database/EstruturaBD.h"
#include "platform/db/Connection.h"
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace gerador {

namespace {

// March 2024: starts on a Friday, 31 days, the 29th a holiday.
const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 31);
const QDate kFeriado(2024, 3, 29);
const QDate kFolga(2024, 3, 13);
const QDate kAfastamentoSaida(2024, 3, 18), kAfastamentoRetorno(2024, 3, 22);
const QDate kFeriasSaida(2024, 3, 25);
const QString kRelogio = QStringLiteral("001");

// Four "HH:mm" times run together, five characters each: entry, start of break, end of break,
// exit. DiasEsperados cuts them apart with mid(k * 5, 5), so k = 2 of the day shift gives "13:00".
const char* const kHorarioDiurno = "08:0012:0013:0017:00";
const char* const kHorarioNoturno = "22:0002:0003:0006:00";

// The groups and absences of employee e: one in ten works nights; one in seven has a day
// off on the 13th; one in fifty is on leave from the 18th to the 22nd; one in a hundred
// starts an open vacation on the 25th.
bool Noturno(int e) { return e % 10 == 0; }
bool Folga(int e, const QDate& d) { return e % 7 == 0 && d == kFolga; }
bool Afastado(int e, const QDate& d) {
    return e % 50 == 0 && d >= kAfastamentoSaida && d <= kAfastamentoRetorno;
}
// The vacation has no end, so it covers the 25th to the end of the period. It falls to employees
// 1, 101, 201 and so on, who are never multiples of 50, so nobody has both a leave and a vacation.
bool Ferias(int e, const QDate& d) { return e % 100 == 1 && d >= kFeriasSaida; }
// The weekday plays no part: employees punch on Saturdays and Sundays too, although their schedule
// is blank on those days.
bool Trabalha(int e, const QDate& d) {
    return d != kFeriado && !Folga(e, d) && !Afastado(e, d) && !Ferias(e, d);
}

// A few minutes early or late at the journey's ends, the same for the same employee and day.
int Desvio(int e, const QDate& d, int k) {
    // Mixes the inputs in 32-bit unsigned arithmetic, where overflow wraps by definition. The
    // remainder of 7 is 0 to 6, so the result is -3 to 3 minutes. With no random source, the file
    // and DiasEsperados get the same minutes from separate calls.
    const quint32 h = quint32(e) * 2654435761u ^ quint32(d.toJulianDay()) * 40503u ^ quint32(k) * 97u;
    return int((h >> 7) % 7) - 3;
}

struct Marcacao {
    QDateTime quando;
    int cracha;
};

// The four punches of employee e's journey that starts on day d.
void Jornada(int e, const QDate& d, QVector<Marcacao>& saida) {
    // Minutes are counted from midnight of the starting day and may pass 1440. A night shift gives
    // 1320, 1560, 1620 and 1860 before the deviations, that is 22:00 and then 02:00, 03:00 and
    // 06:00 of the next day. Only the first and last punches deviate.
    const QDateTime base(d, QTime(0, 0));
    const int inicio = Noturno(e) ? 22 * 60 : 8 * 60;
    const int minutos[4] = {inicio + Desvio(e, d, 0), inicio + 4 * 60, inicio + 5 * 60,
                            inicio + 9 * 60 + Desvio(e, d, 3)};
    for (int m : minutos) saida.push_back({base.addSecs(qint64(m) * 60), e});
}

// Badge in six digits, date, time and clock number make 21 characters: badge 3 on 4 March 2024 at
// 08:00 gives "000003040320240800001". The positions must agree with the dnvLayOutRelogio row
// written by GravaCadastros.
QByteArray Linha(int cracha, const QDateTime& t) {
    return QStringLiteral("%1%2%3%4")
        .arg(cracha, 6, 10, QLatin1Char('0'))
        .arg(t.date().toString(QStringLiteral("ddMMyyyy")), t.time().toString(QStringLiteral("HHmm")),
             kRelogio)
        .toLatin1();
}

// Qt reports an SQL failure only through the return value. Throwing stops the generator before it
// can leave a partly filled register that looks complete.
void Executa(QSqlQuery& q) {
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

QSqlQuery Prepara(db::Connection& c, const QString& sql) {
    QSqlQuery q(c.database());
    if (!q.prepare(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

void GravaCadastros(db::Connection& c, int empregados) {
    db::Transaction t(c);
    c.exec(QStringLiteral("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, "
                          "HorarioApontamento, RegraApontamento) values (1, 'BANCADA LTDA', 2, 3, 0, 0)"));
    c.exec(QStringLiteral("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                          "Nome) values (1, '01', 'PRODUCAO')"));
    // As wide as a real schedule, four blank times of five characters, and used for Saturday and
    // Sunday.
    const QString vazio = QStringLiteral("  :    :    :    :  ");
    for (int h = 1; h <= 2; ++h) {
        const QString dia = QLatin1String(h == 1 ? kHorarioDiurno : kHorarioNoturno);
        c.exec(QStringLiteral("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg, HorarioTer, "
                              "HorarioQua, HorarioQui, HorarioSex, HorarioSab, HorarioDom, "
                              "JornadaSeg, JornadaTer, JornadaQua, JornadaQui, JornadaSex, "
                              "IntervaloSeg, IntervaloTer, IntervaloQua, IntervaloQui, IntervaloSex, "
                              "TipoIntervalo, perHorFlexivel) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "480, 480, 480, 480, 480, 60, 60, 60, 60, 60, '1', 'N')"),
               {h, h == 1 ? QStringLiteral("COMERCIAL") : QStringLiteral("NOTURNO"), dia, dia, dia,
                dia, dia, vazio, vazio});
    }
    c.exec(QStringLiteral("Insert into dnvFeriadosNacionais (DataFeriado) values (?)"),
           {kFeriado.toString(QStringLiteral("yyyyMMdd"))});
    // Start and length of each field, counted from 1: badge 1 to 6, day 7 to 8, month 9 to 10,
    // year 11 to 14, hour 15 to 16, minute 17 to 18, clock 19 to 21. Linha writes exactly these
    // columns.
    c.exec(QStringLiteral(
        "Insert into dnvLayOutRelogio (Codigo, Descricao, CrachaIni, CrachaTam, DiaIni, DiaTam, "
        "MesIni, MesTam, AnoIni, AnoTam, HoraIni, HoraTam, MinutoIni, MinutoTam, RelogioIni, "
        "RelogioTam, FuncaoIni, FuncaoTam, SentidoIni, SentidoTam, SentidoEntrada, SentidoSaida, "
        "Arquivo, IdEmpregado) values (1, 'RELOGIO PORTARIA', 1, 6, 7, 2, 9, 2, 11, 4, 15, 2, "
        "17, 2, 19, 3, 0, 0, 0, 0, '', '', '', '1')"));

    QSqlQuery emp = Prepara(c, QStringLiteral(
        "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, NumeroChapa, PISNumero, "
        "CPFNumero, HabilitacaoProfissional, DataAdmissao, EstruturaOrganizacional, BaseMensalHoras, "
        "RemuneracaoFormaPagamento, RescisaoDataSaida, HorarioTrabalho, HorarioApontamento1, "
        "HorarioApontamento2, HorarioApontamento3, HorarioApontamento4, HorarioApontamento5, "
        "HorarioApontamento6, RegraApontamento, DispensaPonto, AutorizacaoHE) values "
        "(1, ?, ?, ?, '', '', '', '20200102', '01', 220, '1', '', ?, 0, 0, 0, 0, 0, 0, 0, 'N', "
        "'          ')"));
    QSqlQuery folga = Prepara(c, QStringLiteral(
        "Insert into dnvEscalaFolga (CodigoEmpresa, CodigoEmpregado, DataFolga) values (1, ?, ?)"));
    QSqlQuery afast = Prepara(c, QStringLiteral(
        "Insert into dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, DataRetorno, "
        "PrevisaoRetorno, MotivoAfastamento, TipoAfastamento, Observacoes) values (1, ?, ?, ?, '', ?, "
        "'1', '')"));
    for (int e = 1; e <= empregados; ++e) {
        emp.bindValue(0, e);
        emp.bindValue(1, QStringLiteral("EMPREGADO %1").arg(e, 4, 10, QLatin1Char('0')));
        // The badge number is the employee code itself, which is why Linha can be given e
        // directly.
        emp.bindValue(2, e);
        // Picks the schedule by the codes inserted above: 2 for the night shift, 1 for the day
        // shift.
        emp.bindValue(3, Noturno(e) ? 2 : 1);
        Executa(emp);
        if (Folga(e, kFolga)) {
            folga.bindValue(0, e);
            folga.bindValue(1, kFolga.toString(QStringLiteral("yyyyMMdd")));
            Executa(folga);
        }
        // Employee 50 gets a leave with both dates, employee 101 a vacation whose return date is a
        // null string, which is what makes it open. These conditions must match Afastado and
        // Ferias.
        if (e % 50 == 0 || e % 100 == 1) {
            const bool ferias = e % 100 == 1;
            afast.bindValue(0, e);
            afast.bindValue(1, (ferias ? kFeriasSaida : kAfastamentoSaida).toString(QStringLiteral("yyyyMMdd")));
            afast.bindValue(2, ferias ? QVariant(QMetaType(QMetaType::QString))
                                      : QVariant(kAfastamentoRetorno.toString(QStringLiteral("yyyyMMdd"))));
            afast.bindValue(3, ferias ? QStringLiteral("08") : QStringLiteral("03"));
            Executa(afast);
        }
    }
    t.commit();
}

} // namespace

// Leaves the counts of punches and lines alone; GeraImportacao fills them in as it builds the
// file.
ImportacaoGerada Descricao(const QString& arquivo, int empregados) {
    ImportacaoGerada g;
    g.inicio = kInicio;
    g.fim = kFim;
    g.arquivo = arquivo;
    g.empregados = empregados;
    return g;
}

ImportacaoGerada GeraImportacao(db::Connection& c, const QString& arquivo, int empregados) {
    CriaBancoNovo(c);
    VerificaEstruturaBD(c);
    GravaCadastros(c, empregados);

    ImportacaoGerada g = Descricao(arquivo, empregados);

    // Every journey that touches the period: the night shift of the day before the start ends
    // on the first day.
    QVector<Marcacao> marcacoes;
    marcacoes.reserve(empregados * 31 * 4 + 8);
    // Employee 10 starts with the shift of 29 February, and the shift of 31 March ends on 1 April,
    // so the file holds punches on both sides of the period.
    for (int e = 1; e <= empregados; ++e)
        for (QDate d = kInicio.addDays(Noturno(e) ? -1 : 0); d <= kFim; d = d.addDays(1))
            if (Trabalha(e, d)) Jornada(e, d, marcacoes);
    // A punch of a badge that no employee holds, and one punch read twice by the clock.
    marcacoes.push_back({QDateTime(QDate(2024, 3, 6), QTime(9, 15)), 999999});
    marcacoes.push_back({QDateTime(QDate(2024, 3, 4), QTime(8, 0)), 3});
    // Puts the punches in the order a clock would record them, by time and then by badge, since
    // the loop above produced them employee by employee.
    std::stable_sort(marcacoes.begin(), marcacoes.end(), [](const Marcacao& a, const Marcacao& b) {
        return a.quando != b.quando ? a.quando < b.quando : a.cracha < b.cracha;
    });
    g.marcacoes = int(marcacoes.size());

    QByteArray texto;
    texto.reserve(marcacoes.size() * 23 + 200);
    // Lines the reader skips (outside the date window, blank) or reports (no calendar date,
    // no time of day), in the first part of the file.
    const QByteArray estranhas[] = {
        "000005100220240800001", "", "000001320320240800001", "000002050320242561001"};
    // One odd line goes in before punches 1000, 2000, 3000 and 4000, counted from 0, so a small
    // run gets fewer: two employees give under 250 punches and no odd line. They count in g.linhas
    // but not in g.marcacoes.
    int proxima = 0;
    for (int i = 0; i < marcacoes.size(); ++i) {
        if (proxima < 4 && i == 1000 * (proxima + 1)) {
            texto += estranhas[proxima++];
            texto += "\r\n";
            ++g.linhas;
        }
        texto += Linha(marcacoes[i].cracha, marcacoes[i].quando);
        texto += "\r\n";
        ++g.linhas;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        throw std::runtime_error("cannot write " + arquivo.toStdString());
    return g;
}

// Gives one entry per employee and day, by employee and then by date. It starts at g.inicio, so
// the night shift begun the day before has punches in the file but no entry here.
QVector<importacao::DiaImportado> DiasEsperados(const ImportacaoGerada& g) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so slot 0 is only a filler.
    static const QString nomes[] = {QString(),           QStringLiteral("Seg"), QStringLiteral("Ter"),
                                    QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                                    QStringLiteral("Sab"), QStringLiteral("Dom")};
    const QString sim = QStringLiteral("S");
    QVector<importacao::DiaImportado> dias;
    dias.reserve(g.empregados * (g.inicio.daysTo(g.fim) + 1));
    QVector<Marcacao> jornada;
    for (int e = 1; e <= g.empregados; ++e) {
        const QString horario = QLatin1String(Noturno(e) ? kHorarioNoturno : kHorarioDiurno);
        for (QDate d = g.inicio; d <= g.fim; d = d.addDays(1)) {
            importacao::DiaImportado dia;
            dia.CodigoEmpresa = g.empresa;
            dia.CodigoEmpregado = e;
            dia.DataApontamento = d;
            dia.DiaSemana = nomes[d.dayOfWeek()];
            dia.gravacao = importacao::GravacaoDia::Nova;
            // The order decides overlaps: on the 29th employee 101 is on vacation, yet the day is
            // marked as a holiday.
            if (d == kFeriado) {
                dia.Feriado = sim;
                dia.Observacoes = QStringLiteral("FERIADO");
            } else if (Folga(e, d)) {
                dia.Folga = sim;
                dia.Observacoes = QStringLiteral("FOLGA");
            } else if (Ferias(e, d)) {
                dia.Ferias = sim;
                dia.Observacoes = QStringLiteral("FERIAS");
            } else if (Afastado(e, d)) {
                dia.Observacoes = QStringLiteral("AFASTADO");
            }
            // Planned times depend on the weekday and the day off alone. A holiday, leave or
            // vacation on a weekday keeps them, and a worked Saturday has punches without them.
            if (d.dayOfWeek() <= 5 && !Folga(e, d))
                for (int k = 0; k < 4; ++k) dia.Horario[size_t(k)] = horario.mid(k * 5, 5);
            if (Trabalha(e, d)) {
                // Jornada appends, so the reused list is emptied first; otherwise indexes 0 to 3
                // would keep returning the first worked day.
                jornada.clear();
                Jornada(e, d, jornada);
                for (int k = 0; k < 4; ++k) {
                    // Only the time is kept, so a night shift's 02:00 punch stays on the day the
                    // shift began. The separator is a dot here, unlike the colon in the planned
                    // times.
                    dia.Apont[size_t(k)] = jornada[k].quando.time().toString(QStringLiteral("HH.mm"));
                    dia.ApontOrig[size_t(k)] = dia.Apont[size_t(k)];
                    dia.ApontRel[size_t(k)] = kRelogio;
                }
            }
            dias.push_back(std::move(dia));
        }
    }
    return dias;
}

} // namespace gerador
