/*
 * Reads typed hours into minutes and formats them again, numbers new movements, totals a balance
 * and checks a manual entry. Quantities pass through hundredths whose last two digits are minutes,
 * so 1,30 is 130 and means 90 minutes; the balance is added up in minutes, where carrying past 60
 * is no concern. VerificaLancamento reads the hours through LeHorasDigitadas, so the box and the
 * save refuse the same texts.
 */
#include "RegrasBancoHoras.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include <QRegularExpression>
#include <cmath>

namespace manutencao {

// Only the two refusals have a text here; the message for an empty box comes from
// VerificaLancamento.
QString HorasDigitadas::mensagem() const {
    switch (estado) {
    case Estado::Invalida: return QStringLiteral("Quantidade de Horas inválido!");
    case Estado::MinutosDemais: return QStringLiteral("Quantidade de Horas com 60 minutos ou mais: os minutos vão de 00 a 59 (formato HHH,MM)");
    default: return {};
    }
}

HorasDigitadas LeHorasDigitadas(const QString& texto) {
    HorasDigitadas h;
    // The default state Vazia is not the same as a typed zero, which ends as Valida with 0 minutes
    // and an empty text.
    if (texto.trimmed().isEmpty()) return h;
    // Hours as a clock shows them ("04:00") are the same quantity as "4,00".
    static const QRegularExpression relogio(QStringLiteral("^\\s*(\\d{1,3}):(\\d{2})\\s*$"));
    // The clock form goes through the same checks once rewritten: "1:75" becomes "1,75" and is
    // refused for its minutes. The rewritten text has no colon, so the call cannot repeat itself
    // further.
    if (const QRegularExpressionMatch m = relogio.match(texto); m.hasMatch())
        return LeHorasDigitadas(m.captured(1) + QLatin1Char(',') + m.captured(2));
    // The test below also searches the text for a minus, because "-0" gives a value that is not
    // below zero.
    const std::optional<double> v = NumeroBrasileiro(texto);
    // The option carries the sign: a quantity is never negative.
    if (!v || *v < 0 || texto.contains(QLatin1Char('-'))) {
        h.estado = HorasDigitadas::Estado::Invalida;
        return h;
    }
    // The minutes are the decimals as typed: 1,5 is one hour fifty, 1,595 is refused.
    const double inteiro = std::floor(*v);
    // The small allowance absorbs binary rounding: 1,59 may come out a hair above 59 and has to
    // pass, while 1,60 gives 60 and does not.
    if ((*v - inteiro) * 100 > 59 + 1e-7) {
        h.estado = HorasDigitadas::Estado::MinutosDemais;
        return h;
    }
    const qint64 centavos = EmUnidades(*v, 2);
    h.estado = HorasDigitadas::Estado::Valida;
    // For 1,5 the hundredths are 150, read as 1 hour 50, so 110 minutes.
    h.minutos = Horas::deCentavos(centavos).minutos();
    h.texto = centavos == 0 ? QString() : FormataNumeroCentavos(centavos, QStringLiteral("##0.00"));
    return h;
}

QString HorasParaEdicao(const QString& texto) {
    const QVariant v = ConverteNumero(texto, QStringLiteral("1"));
    // A result that is still a string is no number, and the box then opens empty.
    if (v.typeId() == QMetaType::QString) return {};
    return TextoDecimal(EmUnidades(v.toDouble(), 2), 2);
}

void TravaEmpregado(db::Connection& c, int empresa, int empregado) {
    if (c.engine() != db::Engine::PostgreSQL) return;
    c.exec(QStringLiteral("SELECT CodigoEmpregado FROM dnvEmpregados WHERE CodigoEmpresa = ? "
                          "AND CodigoEmpregado = ? FOR UPDATE"),
           {empresa, empregado});
}

QString ProximaSequencia(db::Connection& c, int empresa, int empregado, const QDate& data) {
    // The hold comes before the read: two workstations reading first could both find 000004 as the
    // highest and both take 000005.
    TravaEmpregado(c, empresa, empregado);
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select Sequencia from dnvBancoHoras Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                           "And Data = ?"),
            {empresa, empregado, text::ymd(data)});
    int maior = 0;
    // Compared as numbers because Sequencia is text. Gaps are not refilled: 000001 and 000003 lead
    // to 000004.
    for (; !rs.eof(); rs.moveNext()) maior = std::max(maior, InteiroInicial(rs.text(QStringLiteral("Sequencia")), Brancos::Iniciais));
    return QStringLiteral("%1").arg(maior + 1, 6, 10, QLatin1Char('0'));
}

std::int64_t SaldoMinutos(const QVector<calculo::MovimentoBancoHoras>& movimentos) {
    std::int64_t s = 0;
    for (const auto& m : movimentos) s += m.HorasCredito - m.HorasDebito;
    return s;
}

QString TextoSaldo(std::int64_t minutos) {
    // For zero, the text of one hundredth is built and its 1 turned into 0, which keeps the
    // decimal separator of the settings.
    const qint64 centavos = Horas::deMinutos(minutos).centavos();
    // The mask prints zero as blanks; the balance shows it as a number.
    if (centavos == 0) return FormataNumeroCentavos(1, QStringLiteral("0.00")).replace(QLatin1Char('1'), QLatin1Char('0'));
    return FormataNumeroCentavos(centavos, QStringLiteral("###,##0.00")).trimmed();
}

QString TextoSaldoCaixa(std::int64_t minutos) {
    // Not trimmed, unlike TextoSaldo, so the box receives the full width of the mask.
    return FormataNumeroCentavos(Horas::deMinutos(minutos).centavos(), QStringLiteral("###,###.##"));
}

QVector<RecusaLancamento> VerificaLancamento(const LancamentoManual& l) {
    using C = RecusaLancamento::Campo;
    // All three boxes are checked, with at most one refusal for each; an empty list means that the
    // entry passed.
    QVector<RecusaLancamento> r;
    if (l.empregado <= 0)
        r.push_back({C::Codigo, QStringLiteral("Código do Empregado é um campo obrigatório!")});
    else if (!l.empregadoNaLista)
        r.push_back({C::Codigo, QStringLiteral("Empregado não encontrado!")});
    if (l.historico.trimmed().isEmpty())
        r.push_back({C::Historico, QStringLiteral("Histórico é um campo obrigatório!")});
    const HorasDigitadas h = LeHorasDigitadas(l.horas);
    // A zero such as 0,00 is valid to the box but counts as missing here.
    if (h.estado == HorasDigitadas::Estado::Vazia || (h.estado == HorasDigitadas::Estado::Valida && h.minutos == 0))
        r.push_back({C::Horas, QStringLiteral("Quantidade de Horas é um campo obrigatório!")});
    else if (h.estado != HorasDigitadas::Estado::Valida)
        r.push_back({C::Horas, h.mensagem()});
    return r;
}

} // namespace manutencao
