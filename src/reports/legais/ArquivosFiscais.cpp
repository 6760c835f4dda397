#include "ArquivosFiscais.h"
#include "core/MarcacoesIncluidas.h"
#include "EspelhoPonto.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Apontamento.h"
#include "core/EventosApontamento.h"
#include "core/Execucao.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/text/Datas.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include "reports/ArquivoProvisorio.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <algorithm>
#include <iterator>
#include <span>

namespace legais {

namespace {

using text::Alinhamento;
using text::Excesso;
using text::LayoutFixo;

QString L(const char* s) { return QString::fromUtf8(s); }

constexpr Alinhamento Z = Alinhamento::Zeros;

const LayoutFixo& LayoutCabecalho() {
    static const LayoutFixo l({{L("Sequencia"), 1, 9, Z},
                               {L("Tipo"), 10, 1},
                               {L("TipoInscricao"), 11, 1},
                               {L("CNPJ"), 12, 14},
                               {L("CEI"), 26, 12},
                               // the name field is 150 wide: the 40 of the name and blanks
                               {L("RazaoSocial"), 38, 150, Alinhamento::Esquerda, Excesso::Corta},
                               {L("Inicio"), 188, 8},
                               {L("Fim"), 196, 8},
                               {L("DataGeracao"), 204, 8},
                               {L("HoraGeracao"), 212, 4}});
    return l;
}

const LayoutFixo& LayoutTrailer() {
    static const LayoutFixo l({{L("Sequencia"), 1, 9, Z}, {L("Tipo"), 10, 1}});
    return l;
}

const LayoutFixo& LayoutDetalheAFDT() {
    static const LayoutFixo l({{L("Sequencia"), 1, 9, Z},
                               {L("Tipo"), 10, 1},
                               {L("Data"), 11, 8},
                               {L("Hora"), 19, 4},
                               {L("PIS"), 23, 12, Z},
                               {L("NumeroSerie"), 35, 17, Z},
                               {L("Marcacao"), 52, 1},
                               {L("Par"), 53, 2, Z},
                               {L("Origem"), 55, 1},
                               {L("Motivo"), 56, 100, Alinhamento::Esquerda, Excesso::Corta}});
    return l;
}

const LayoutFixo& LayoutHorarioACJEF() {
    static const LayoutFixo l({{L("Sequencia"), 1, 9, Z},
                               {L("Tipo"), 10, 1},
                               {L("Codigo"), 11, 4, Z},
                               {L("Entrada1"), 15, 4},
                               {L("Saida1"), 19, 4},
                               {L("Entrada2"), 23, 4},
                               {L("Saida2"), 27, 4}});
    return l;
}

const LayoutFixo& LayoutDiaACJEF() {
    static const LayoutFixo l = [] {
        QList<text::CampoFixo> c{{L("Sequencia"), 1, 9, Z},
                                 {L("Tipo"), 10, 1},
                                 {L("PIS"), 11, 12, Z},
                                 {L("Data"), 23, 8},
                                 {L("Entrada"), 31, 4},
                                 {L("Horario"), 35, 4, Z},
                                 {L("HorasDiurnas"), 39, 4},
                                 {L("HorasNoturnas"), 43, 4}};
        for (int k = 0; k < 4; ++k) {
            const int col = 47 + 9 * k;
            c.push_back({QStringLiteral("HorasExtras%1").arg(k + 1), col, 4});
            c.push_back({QStringLiteral("Percentual%1").arg(k + 1), col + 4, 4});
            c.push_back({QStringLiteral("Modalidade%1").arg(k + 1), col + 8, 1});
        }
        c.push_back({L("FaltasAtrasos"), 83, 4});
        c.push_back({L("Compensacao"), 87, 5});
        return LayoutFixo(c);
    }();
    return l;
}

// Builds a record of the program's own layouts; a value they cannot hold (a sequence number
// past nine digits, a day quantity of 100 hours) stops the run with the field's name.
struct RegistroRecusado {
    QString erro;
};

QByteArray Monta(const LayoutFixo& l, const QStringList& valores) {
    QString erro;
    QByteArray b = text::MontaRegistro(l, valores, &erro);
    if (!erro.isEmpty())
        throw RegistroRecusado{erro};
    return b;
}

QString Padded(QStringView s, int n) {
    return s.size() >= n ? s.toString() : s.toString() + QString(n - s.size(), QLatin1Char(' '));
}

// A punch slot holds a punch when its hour is not blank.
bool Preenchido(QStringView marcacao) {
    // Padded to two: a character it lacks is a blank.
    const auto branco = [marcacao](qsizetype i) { return i >= marcacao.size() || marcacao[i] == QLatin1Char(' '); };
    return !(branco(0) && branco(1));
}

// "HH.MM" (or "HH:MM") as HHMM, the separator dropped; blanks stay blanks.
QString HHMMDoTexto(QStringView t, int desde = 0) {
    const QString p = Padded(t, desde + 5);
    return p.mid(desde, 2) + p.mid(desde + 3, 2);
}

QString DDMMAAAA(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }

QString Seq(qint64 n) { return QString::number(n); }

// A short text of a field made on the stack, for the records built in place.
struct Curto {
    char16_t c[24];
    qsizetype n = 0;
    void poe(char16_t ch) {
        if (n < qsizetype(std::size(c)))
            c[n++] = ch;
    }
    operator QStringView() const { return QStringView(c, n); }
};

// `v` as `QString::arg(v, largura, 10, '0')` writes it: zeros after the sign up to the width.
void ComZeros(Curto& t, qint64 v, int largura) {
    char16_t d[20];
    int k = 0;
    quint64 a = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    do {
        d[k++] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a);
    if (v < 0)
        t.poe(u'-');
    for (int z = k + (v < 0 ? 1 : 0); z < largura; ++z)
        t.poe(u'0');
    while (k)
        t.poe(d[--k]);
}

// Minutes as h.mm written HHMM (90 gives 0130).
Curto HHMM(qint64 minutos) {
    Curto t;
    ComZeros(t, minutos / 60, 2);
    ComZeros(t, minutos % 60, 2);
    return t;
}

// HHMMDoTexto in place: the characters 1-2 and 4-5 of the text padded to 5.
Curto HHMM(QStringView texto) {
    Curto t;
    for (qsizetype i : {0, 1, 3, 4})
        t.poe(i < texto.size() ? texto[i].unicode() : u' ');
    return t;
}

// DDMMAAAA in place (nothing for an invalid date).
Curto DDMMAAAAc(const QDate& d) {
    Curto t;
    if (!d.isValid())
        return t;
    int a = 0, m = 0, dia = 0;
    d.getDate(&a, &m, &dia);
    ComZeros(t, dia, 2);
    ComZeros(t, m, 2);
    ComZeros(t, a, 4);
    return t;
}

// NumeroInteiro in place; nothing when its digits are more than the buffer holds.
std::optional<Curto> NumeroInteiroc(QStringView texto) {
    Curto t;
    for (QChar ch : texto) {
        if (ch == QLatin1Char(' '))
            continue;
        // NumeroInteiro's digits: a digit no greater than '9' is an ASCII one.
        if (ch.unicode() < '0' || ch.unicode() > '9')
            break;
        if (t.n == 0 && ch == QLatin1Char('0'))
            continue;
        if (t.n == qsizetype(std::size(t.c)))
            return std::nullopt;
        t.poe(ch.unicode());
    }
    return t;
}

// The record just built in place, or the run stopped with the field that refused its value.
void Confere(const text::BlocoRegistros& b) {
    if (!b.erro().isEmpty())
        throw RegistroRecusado{b.erro()};
}

// A throttled progress line: repainting every row would cost more than the file.
class Progresso {
public:
    explicit Progresso(Execucao* e) : m_e(e) { m_t.start(); }
    void mostra(int empregado, const QDate& dia) {
        marca(empregado, dia);
        if (!m_e || (m_mostrou && m_t.elapsed() < 200))
            return;
        m_mostrou = true;
        m_t.restart();
        m_e->legenda(PainelExecucao::Progresso, QStringLiteral("Gerando: %1-%2").arg(empregado).arg(text::ymd(dia)));
    }
    // The row in hand, without repainting: a refusal names it.
    void marca(int empregado, const QDate& dia) {
        m_empregado = empregado;
        m_dia = dia;
    }
    // The line left on screen by a refused run: the row it stopped at, not the last one
    // the throttle happened to show.
    void parou() {
        if (m_e && m_dia.isValid())
            m_e->legenda(PainelExecucao::Progresso,
                         QStringLiteral("Geração interrompida em: %1-%2").arg(m_empregado).arg(text::ymd(m_dia)));
    }

private:
    Execucao* m_e;
    int m_empregado = 0;
    QDate m_dia;
    QElapsedTimer m_t;
    bool m_mostrou = false;
};

} // namespace

QString NumeroInteiro(QStringView texto) {
    QString d;
    for (QChar ch : texto) {
        if (ch == QLatin1Char(' '))
            continue;
        if (!ch.isDigit() || ch.unicode() > '9')
            break;
        if (d.isEmpty() && ch == QLatin1Char('0'))
            continue;
        d += ch;
    }
    return d;
}

std::optional<InscricaoFiscal> InscricaoDaEmpresa(const EmpresaFiscal& e, QString* erro) {
    InscricaoFiscal r;
    r.tipo = e.tipoInscricao.trimmed().isEmpty() ? QStringLiteral("1") : e.tipoInscricao.left(1);
    const QString num = Padded(e.numInscricao, 19);
    auto recusa = [&](const QString& motivo) -> std::optional<InscricaoFiscal> {
        if (erro)
            *erro = QStringLiteral("A inscrição \"%1\" da empresa %2 - %3 %4. O arquivo não foi gerado.")
                        .arg(e.numInscricao.trimmed(), QString::number(e.codigo), e.razaoSocial.trimmed(), motivo);
        return std::nullopt;
    };
    auto soDigitos = [](const QString& s) { return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }); };
    if (r.tipo == QLatin1String("1")) {
        r.cnpj = num.mid(1, 2) + num.mid(4, 3) + num.mid(8, 3) + num.mid(12, 4) + num.mid(17, 2);
        if (!soDigitos(r.cnpj))
            return recusa(L("não é um CNPJ de 14 dígitos no formato 999.999.999/9999-99"));
        r.cei = QString(12, QLatin1Char('0'));
    } else {
        for (QChar ch : e.numInscricao)
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                r.cei += ch;
        if (r.cei.size() != 12)
            return recusa(L("não é um CEI de 12 dígitos"));
        r.cnpj = QString(14, QLatin1Char('0'));
    }
    return r;
}

QByteArray RegistroCabecalho(const EmpresaFiscal& e, const InscricaoFiscal& i, const QDate& inicio,
                             const QDate& fim, const QDateTime& geracao) {
    return Monta(LayoutCabecalho(), {Seq(1), QStringLiteral("1"), i.tipo, i.cnpj, i.cei, e.razaoSocial,
                                     DDMMAAAA(inicio), DDMMAAAA(fim), DDMMAAAA(geracao.date()),
                                     geracao.time().toString(QStringLiteral("HHmm"))});
}

QByteArray RegistroTrailer(qint64 sequencia) {
    return Monta(LayoutTrailer(), {Seq(sequencia), QStringLiteral("9")});
}

bool RegistrosAFDT(const Apontamento& dia, const QString& pis, const ReferenciasAFDT& ref,
                   qint64& sequencia, text::BlocoRegistros& registros, QString* erro) {
    enum { Sequencia, Tipo, Data, Hora, PIS, NumeroSerie, Marcacao, Par, Origem, Motivo };
    // A number's digits into its field (a text of digits longer than any field refused as
    // the record refuses it).
    const auto numeroInteiro = [&registros](int campo, QStringView texto) {
        if (const std::optional<Curto> n = NumeroInteiroc(texto))
            registros.campo(campo, *n);
        else
            registros.campo(campo, NumeroInteiro(texto));
    };
    // The employee's number, the same in each record of the day.
    const std::optional<Curto> pisNumero = NumeroInteiroc(pis);
    // The clock's serial: that of the clock numbered by the slot's text, none without one.
    const auto serie = [&](QStringView relogio) {
        const std::optional<Curto> n = NumeroInteiroc(relogio);
        if (n && QStringView(*n).isEmpty())
            return;
        bool ok = false;
        const qint64 codigo = n ? QStringView(*n).toLongLong(&ok) : 0;
        numeroInteiro(NumeroSerie, ref.series.value(ok ? codigo : 0));
    };
    auto motivo = [&](int codigo) { return codigo > 0 ? ref.motivos.value(codigo) : QString(); };
    // An included or disregarded punch must say why: without a registered justification
    // the file would carry a blank motive.
    auto semJustificativa = [&](int codigo, QStringView marcacao, const char* tratamento) {
        if (codigo > 0 && ref.motivos.contains(codigo))
            return false;
        if (erro)
            *erro = QStringLiteral("Empregado %1, dia %2: a marcação %3 %4 não tem justificativa.")
                        .arg(dia.CodigoEmpregado)
                        .arg(dia.DataApontamento.toString(QStringLiteral("dd/MM/yyyy")), Padded(marcacao, 5).trimmed(),
                             QString::fromUtf8(tratamento));
        return true;
    };
    const int antes = registros.registros();
    const auto recusa = [&] {
        registros.desfaz(antes);
        return false;
    };
    // A record's fields but its serial, which the caller puts.
    auto registro = [&](const QDate& data, QStringView hora, char marcacao, int par, char origem,
                        const QString& texto) {
        registros.novo(LayoutDetalheAFDT());
        registros.numero(Sequencia, sequencia + (registros.registros() - antes));
        registros.campo(Tipo, '2');
        registros.campo(Data, DDMMAAAAc(data));
        registros.campo(Hora, HHMM(hora));
        if (pisNumero)
            registros.campo(PIS, *pisNumero);
        else
            numeroInteiro(PIS, pis);
        registros.campo(Marcacao, marcacao);
        registros.numero(Par, par);
        registros.campo(Origem, origem);
        registros.campo(Motivo, texto);
    };

    // Each punch is dated on the day it was made: past midnight, the next one.
    const std::array<QDate, 24> datasTratadas = DatasDasMarcacoes(dia.Apont, dia.DataApontamento);
    const std::array<QDate, 24> datasImportadas = DatasDasMarcacoes(dia.ApontOrig, dia.DataApontamento);
    const std::array<int, 24> casada = marcacoes::CasaMarcacoes(dia.Apont, dia.ApontOrig);
    // The imported slots a treated punch matched.
    std::array<bool, 24> tomada{};
    int par = 0;
    for (int k = 0; k < 24; ++k) {
        const QStringView tratada = dia.Apont[size_t(k)];
        if (!Preenchido(tratada))
            continue;
        const bool entrada = k % 2 == 0;  // slots 1, 3, ... are entries
        if (entrada)
            ++par;
        const int achada = casada[size_t(k)];
        const QDate data = datasTratadas[size_t(k)].isValid() ? datasTratadas[size_t(k)] : dia.DataApontamento;
        if (achada >= 0) {
            tomada[size_t(achada)] = true;
            // the clock that recorded it is the one of the imported slot it matched
            registro(data, tratada, entrada ? 'E' : 'S', par, 'O', QString());
            serie(dia.ApontRel[size_t(achada)]);
        } else {
            // an included punch was recorded by no clock: its serial is zeros
            if (semJustificativa(dia.ApontJus[size_t(k)], tratada, "incluída"))
                return recusa();
            registro(data, tratada, entrada ? 'E' : 'S', par, 'I', motivo(dia.ApontJus[size_t(k)]));
        }
        Confere(registros);
    }
    for (int k = 0; k < 24; ++k)
        if (!tomada[size_t(k)] && Preenchido(dia.ApontOrig[size_t(k)])) {
            if (semJustificativa(dia.ApontJus[size_t(k)], dia.ApontOrig[size_t(k)], "desconsiderada"))
                return recusa();
            registro(datasImportadas[size_t(k)], dia.ApontOrig[size_t(k)], 'D', 0, 'O', motivo(dia.ApontJus[size_t(k)]));
            serie(dia.ApontRel[size_t(k)]);
            Confere(registros);
        }
    sequencia += qint64(registros.registros() - antes);
    return true;
}

bool RegistrosAFDT(const Apontamento& dia, const QString& pis, const ReferenciasAFDT& ref,
                   qint64& sequencia, std::vector<QByteArray>& linhas, QString* erro) {
    text::BlocoRegistros b;
    if (!RegistrosAFDT(dia, pis, ref, sequencia, b, erro))
        return false;
    for (int i = 0; i < b.registros(); ++i)
        linhas.push_back(b.registro(i).first(LayoutDetalheAFDT().tamanho()).toByteArray());
    return true;
}

QByteArray RegistroHorarioACJEF(qint64 sequencia, const HorarioConsole& h) {
    QString dia(20, QLatin1Char(' '));
    for (const QString& t : h.Horario)
        if (Preenchido(t)) {
            dia = Padded(t, 20);
            break;
        }
    return Monta(LayoutHorarioACJEF(), {Seq(sequencia), QStringLiteral("2"), QString::number(h.Codigo),
                                        HHMMDoTexto(dia, 0), HHMMDoTexto(dia, 5), HHMMDoTexto(dia, 10),
                                        HHMMDoTexto(dia, 15)});
}

BandasACJEF DivisaoNoturna(BandasACJEF b, std::int64_t noturna) {
    auto& m = b.minutos;
    if (noturna <= 0 || m[0] <= 0)
        return b;
    int livre = 4;
    for (int k = 1; k < 4; ++k)
        if (m[size_t(k)] <= 0) {
            livre = k;
            break;
        }
    if (livre == 4) {
        b.modalidade[3] = 'N';
        return b;
    }
    const size_t ultima = size_t(livre - 1);  // the last band in use
    if (m[ultima] > noturna) {
        m[ultima] -= noturna;
        m[size_t(livre)] = noturna;
        b.modalidade[size_t(livre)] = 'N';
        b.eventos[size_t(livre)] = b.eventos[ultima];
        return b;
    }
    b.modalidade[ultima] = 'N';
    if (ultima == 0)
        return b;  // band 1 is all night overtime; nothing moves
    // The rest of the night overtime comes from the bands before the last one, nearest
    // first, never below 0: the free band gets what was taken.
    qint64 resto = noturna - m[ultima];
    qint64 tirado = 0;
    for (size_t k = ultima; k-- > 0 && resto > 0;) {
        const std::int64_t t = std::min<std::int64_t>(resto, std::max<std::int64_t>(m[k], 0));
        m[k] -= t;
        resto -= t;
        tirado += t;
    }
    m[size_t(livre)] = tirado;
    b.modalidade[size_t(livre)] = 'N';
    b.eventos[size_t(livre)] = b.eventos[ultima - 1];
    return b;
}

BandasACJEF BandasDoDiaACJEF(const Apontamento& dia) {
    BandasACJEF b;
    b.minutos = dia.HorasExtrasQtd;
    b.eventos = dia.HorasExtrasEve;
    return DivisaoNoturna(b, dia.atual.HorasExtrasNoturna);
}

std::optional<QString> FaixaSemPercentualACJEF(const Apontamento& dia, const QHash<int, qint64>& percentuais) {
    const BandasACJEF b = BandasDoDiaACJEF(dia);
    for (size_t k = 0; k < 4; ++k) {
        if (b.minutos[k] <= 0)
            continue;
        const int ev = b.eventos[k];
        if (ev > 0 && percentuais.value(ev, 0) > 0)
            continue;
        const QString onde = QStringLiteral("Empregado %1, dia %2: a faixa %3 de horas extras (%4)")
                                 .arg(dia.CodigoEmpregado)
                                 .arg(dia.DataApontamento.toString(QStringLiteral("dd/MM/yyyy")))
                                 .arg(k + 1)
                                 .arg(FormataNumero(Horas::deMinutos(b.minutos[k]), QStringLiteral("##0.00")).trimmed());
        if (ev <= 0)
            return onde + L(" não tem evento: informe os eventos das faixas na tabela de \"Eventos Apontamento\" "
                            "do empregado.");
        return onde + QStringLiteral(" é do evento %1, que não tem percentual: informe o campo \"Percentula p/ H.E.\" "
                                     "do evento no cadastro \"Eventos (Rendimentos/Descontos)\".")
                          .arg(ev);
    }
    return std::nullopt;
}

std::optional<QString> HorasForaDasFaixasACJEF(const Apontamento& dia) {
    std::int64_t nasFaixas = 0;
    for (std::int64_t q : dia.HorasExtrasQtd)
        nasFaixas += std::max<std::int64_t>(q, 0);
    const std::int64_t extras = std::max<std::int64_t>(dia.atual.HorasExtras, 0);
    if (nasFaixas >= extras)
        return std::nullopt;
    const auto horas = [](std::int64_t m) {
        return FormataNumero(Horas::deMinutos(m), QStringLiteral("##0.00")).trimmed();
    };
    return QStringLiteral("Empregado %1, dia %2: %3 das %4 horas extras do dia não cabem em nenhuma faixa: informe "
                          "a tabela de \"Eventos Apontamento\" do empregado, com as faixas de horas extras e seus "
                          "eventos.")
        .arg(dia.CodigoEmpregado)
        .arg(dia.DataApontamento.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(horas(extras - nasFaixas), horas(extras));
}

void RegistroDiaACJEF(text::BlocoRegistros& registros, qint64 sequencia, const Apontamento& dia,
                      const EmpregadoFiscal& e, const QHash<int, qint64>& percentuais) {
    enum { Sequencia, Tipo, PIS, Data, Entrada, Horario, HorasDiurnas, HorasNoturnas, Faixas };
    enum { FaltasAtrasos = Faixas + 12, Compensacao };
    const BandasACJEF b = BandasDoDiaACJEF(dia);
    registros.novo(LayoutDiaACJEF());
    registros.numero(Sequencia, sequencia);
    registros.campo(Tipo, '3');
    if (const std::optional<Curto> n = NumeroInteiroc(e.pis))
        registros.campo(PIS, *n);
    else
        registros.campo(PIS, NumeroInteiro(e.pis));
    registros.campo(Data, DDMMAAAAc(dia.DataApontamento));
    registros.campo(Entrada, HHMM(QStringView(dia.Apont[0])));
    registros.numero(Horario, e.horarioTrabalho > 0 ? e.horarioTrabalho : e.horarioApontamento1);
    // The worked hours hold the overtime, which the bands carry: the day's and the night's
    // hours are those that are not overtime, and with the bands they make the worked time.
    // Overtime whose night part is not told (the interval's) comes off the day's hours first
    // and then the night's.
    const std::int64_t extras = std::max<std::int64_t>(dia.atual.HorasExtras, 0);
    const std::int64_t extrasNoturnas = std::clamp<std::int64_t>(dia.atual.HorasExtrasNoturna, 0, extras);
    const std::int64_t normais = std::max<std::int64_t>(
        dia.atual.HorasTrabalhadasDiurna + dia.atual.HorasTrabalhadasNoturna - extras, 0);
    const std::int64_t noturnas =
        std::clamp<std::int64_t>(dia.atual.HorasTrabalhadasNoturna - extrasNoturnas, 0, normais);
    registros.campo(HorasDiurnas, HHMM(normais - noturnas));
    registros.campo(HorasNoturnas, HHMM(noturnas));
    for (size_t k = 0; k < 4; ++k) {
        const int ev = b.eventos[k];
        const qint64 pct = ev > 0 ? std::min<qint64>(percentuais.value(ev, 0), 9999) : 0;
        Curto p;
        ComZeros(p, pct, 4);
        registros.campo(Faixas + 3 * int(k), HHMM(b.minutos[k]));
        registros.campo(Faixas + 3 * int(k) + 1, p);
        registros.campo(Faixas + 3 * int(k) + 2, b.modalidade[k]);
    }
    registros.campo(FaltasAtrasos, HHMM(dia.atual.FaltasEmHoras + dia.atual.Atrasos));
    registros.campo(Compensacao, QLatin1StringView("00000"));
    Confere(registros);
}

QByteArray RegistroDiaACJEF(qint64 sequencia, const Apontamento& dia, const EmpregadoFiscal& e,
                            const QHash<int, qint64>& percentuais) {
    text::BlocoRegistros b;
    RegistroDiaACJEF(b, sequencia, dia, e, percentuais);
    return b.registro(0).first(LayoutDiaACJEF().tamanho()).toByteArray();
}

QString NomeArquivoFiscal(ArquivoFiscal tipo, const QString& pasta, int empresa, const QDate& inicio) {
    return pasta + QLatin1Char('/') + (tipo == ArquivoFiscal::AFDT ? L("AFDT_") : L("ACJEF_")) +
           QStringLiteral("%1").arg(empresa, 3, 10, QLatin1Char('0')) + QLatin1Char('_') +
           inicio.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".TXT");
}

QString ChaveAuditoriaFiscal(int empresa, const QDate& inicio, const QDate& fim) {
    return QStringLiteral("%1-%2-%3").arg(empresa).arg(DDMMAAAA(inicio), DDMMAAAA(fim));
}

ParametrosFiscais ParametrosFiscais::doConsole(const ContextoConsole& ctx) {
    const console::ParametrosConsole p = console::ParametrosConsole::atuais();
    ParametrosFiscais r;
    r.empresa = p.empresa;
    r.pastaTrabalho = ctx.ambiente.pastaTrabalho;
    r.inicio = ctx.opcoes.dtpDataInicial;
    r.fim = ctx.opcoes.dtpDataFinal;
    r.estruturasDoUsuario = !p.filtroEstruturas.vazia();
    return r;
}

namespace {

void Mensagem(ContextoConsole& ctx, const QString& t) {
    if (ctx.execucao)
        ctx.execucao->mensagem(t);
}

void Legenda(ContextoConsole& ctx, const QString& t) {
    if (ctx.execucao)
        ctx.execucao->legenda(PainelExecucao::Aguarde, t);
}

std::optional<EmpresaFiscal> LeEmpresa(db::Connection& c, int empresa) {
    db::BulkStatement st(c, QStringLiteral("Select Codigo, RazaoSocial, TipoInscricao, NumInscricao from dnvEmpresas "
                                           "where Codigo = ?"));
    st.bindInt(0, empresa);
    if (!st.next())
        return std::nullopt;
    return EmpresaFiscal{int(st.integer(0)), text::trimRight(st.text(1)), st.text(2), st.text(3)};
}

QHash<int, EmpregadoFiscal> LeEmpregados(db::Connection& c, int empresa) {
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpregado, PISNumero, HorarioTrabalho, HorarioApontamento1, "
                                           "Nome from dnvEmpregados where CodigoEmpresa = ?"));
    st.bindInt(0, empresa);
    QHash<int, EmpregadoFiscal> r;
    while (st.next())
        r.insert(int(st.integer(0)),
                 {st.text(1), int(st.integer(2)), int(st.integer(3)), text::trimRight(st.text(4))});
    return r;
}

ReferenciasAFDT LeReferenciasAFDT(db::Connection& c) {
    ReferenciasAFDT r;
    db::BulkStatement rel(c, QStringLiteral("Select CodigoRelogio, NumeroSerie from dnvRelogiosPonto"));
    while (rel.next())
        r.series.insert(rel.integer(0), rel.text(1));
    db::BulkStatement jus(c, QStringLiteral("Select CodigoJustificativa, Descricao from dnvJustificativas"));
    while (jus.next())
        r.motivos.insert(int(jus.integer(0)), text::trimRight(jus.text(1)));
    return r;
}

std::vector<HorarioConsole> LeHorarios(db::Connection& c) {
    std::vector<HorarioConsole> r;
    db::BulkStatement st(c, QStringLiteral("Select Codigo, HorarioSeg, HorarioTer, HorarioQua, HorarioQui, HorarioSex, "
                                           "HorarioSab, HorarioDom from dnvHorarios Order by Codigo"));
    while (st.next()) {
        HorarioConsole h;
        h.Codigo = int(st.integer(0));
        for (int i = 0; i < 7; ++i)
            h.Horario[size_t(i)] = st.text(1 + i);
        r.push_back(std::move(h));
    }
    return r;
}

QHash<int, qint64> LePercentuais(db::Connection& c) {
    QHash<int, qint64> r;
    db::BulkStatement st(c, QStringLiteral("Select Codigo, Formula1Percentual from dnvEventos"));
    while (st.next())
        r.insert(int(st.integer(0)), st.cents(1));
    return r;
}

std::vector<apontamento::Coluna> ColunasAFDT() {
    std::vector<apontamento::Coluna> c;
    for (int base : {apontamento::ColApont01, apontamento::ColApontOrig01, apontamento::ColApontRel01,
                     apontamento::ColApontJus01})
        for (int k = 0; k < 24; ++k)
            c.push_back(apontamento::Coluna(base + k));
    return c;
}

// The day columns of the ACJEF's records and of the split of its overtime into bands (the
// band pairs are the split's, not read).
std::vector<apontamento::Coluna> ColunasACJEF() {
    using namespace apontamento;
    std::vector<Coluna> c{ColHorasTrabalhadasDiurna, ColHorasTrabalhadasNoturna, ColHorasExtrasNoturna,
                          ColFaltasEmHoras, ColAtrasos, ColHorasExtras, ColHorasExtrasEnt, ColHorasExtrasInt,
                          ColHorasExtrasSai, ColAdicNoturno, ColDiaSemana, ColFolga, ColFerias, ColFeriado,
                          ColFuncaoRelogio};
    for (int k = 0; k < 24; ++k)
        c.push_back(Coluna(ColApont01 + k));
    return c;
}

// What the ACJEF splits each employee's overtime by, as the time card does: the event
// tables, the company's structure levels and nodes, the company's table and each employee's.
struct ClassificacaoFiscal {
    TabelasEventos tabelas;
    std::array<int, 6> larguras{};
    int tabelaEmpresa = 0;
    QHash<QString, int> tabelasDosNos;
    struct Empregado {
        int tabela = 0;  // the code in force
        faixas::EmpregadoFaixas faixas;
    };
    QHash<int, Empregado> empregados;
    Variante variante;
};

ClassificacaoFiscal LeClassificacao(db::Connection& c, int empresa, const Variante& variante) {
    ClassificacaoFiscal r;
    r.variante = variante;
    r.tabelas.carrega(c);
    db::BulkStatement emp(c, QStringLiteral("Select EventoApontamento, EOTam1, EOTam2, EOTam3, EOTam4, EOTam5, "
                                            "EOTam6, EODescricao1, EODescricao2, EODescricao3, EODescricao4, "
                                            "EODescricao5, EODescricao6 from dnvEmpresas where Codigo = ?"));
    emp.bindInt(0, empresa);
    int tamanho = 0;  // the widths of the levels in use, as the console counts them
    if (emp.next()) {
        r.tabelaEmpresa = int(emp.integer(0));
        for (int n = 0; n < 6; ++n) {
            r.larguras[size_t(n)] = int(emp.integer(1 + n));
            if (!text::trimBlanks(emp.text(7 + n)).isEmpty())
                tamanho += r.larguras[size_t(n)];
        }
    }
    if (tamanho > 0) {
        db::BulkStatement no(c, QStringLiteral("Select CodigoEstrutura, EventoApontamento from "
                                               "dnvEstruturaOrganizacional where CodigoEmpresa = ?"));
        no.bindInt(0, empresa);
        while (no.next())
            r.tabelasDosNos.insert(text::trimRight(no.text(0)), int(no.integer(1)));
    }
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpregado, EventoApontamento, EventoApontamento1, "
                                           "EstruturaOrganizacional from dnvEmpregados where CodigoEmpresa = ?"));
    st.bindInt(0, empresa);
    const auto tabelaDoNo = [&r](const QString& codigo) { return r.tabelasDosNos.value(codigo, 0); };
    while (st.next()) {
        const int propria = int(st.integer(1));
        // The file writes every day row, those before the admission or after the dismissal
        // too: each is split, so that its bands are its overtime.
        r.empregados.insert(int(st.integer(0)),
                            {faixas::TabelaEmVigor(propria, st.text(3), r.larguras, tabelaDoNo, r.tabelaEmpresa),
                             faixas::EmpregadoFaixas::de(QString(), QString(), propria, int(st.integer(2)))});
    }
    return r;
}

// One employee's days split into bands in memory by the table in force, so that each day's
// bands are its overtime as it stands; nothing is written back.
void ClassificaDias(const ClassificacaoFiscal& cl, std::span<Apontamento> dias) {
    const auto e = cl.empregados.constFind(dias.front().CodigoEmpregado);
    if (e == cl.empregados.constEnd())
        return;
    const TabelaEventosApontamento* t = cl.tabelas.tabela(e->tabela);
    if (!t && !cl.tabelas.tabelas().empty())
        t = &cl.tabelas.tabelas().front();
    const faixas::FlagsFaixas flags = t ? faixas::FlagsDaTabela(*t) : faixas::FlagsFaixas{true, true};
    faixas::ResultadoFaixas r;
    faixas::OpcoesFaixas opcoes =
        faixas::OpcoesFaixas::de(QStringLiteral("1"), cl.variante, flags.sabadoComoSemana, flags.folgaComoDomingo);
    // The file tells the hours worked: the variant that pays part of the overtime as night
    // premium changes the payroll, not the overtime the bands must hold.
    opcoes.peldune = false;
    faixas::ClassificaEmpregado(dias, cl.tabelas.tabelas(), e->tabela, e->faixas, opcoes, r);
}

// The length of each record of the file by its type (column 10), without its line end.
int TamanhoRegistro(ArquivoFiscal tipo, char registro) {
    switch (registro) {
    case '1':
        return LayoutCabecalho().tamanho();
    case '2':
        return (tipo == ArquivoFiscal::AFDT ? LayoutDetalheAFDT() : LayoutHorarioACJEF()).tamanho();
    case '3':
        return LayoutDiaACJEF().tamanho();
    case '9':
        return LayoutTrailer().tamanho();
    default:
        return -1;
    }
}

// The records of the file just written read back in order, each by its type's length (a
// text of a record may hold a line end of its own), one row of dnvAuxiliarFiscal each.
bool GravaAuxiliarFiscal(ArquivoFiscal tipo, const QString& caminho, const QString& destino, db::BulkStatement& insere,
                     QString* erro) {
    QFile f(caminho);
    const auto falha = [&](const QString& motivo) {
        *erro = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(destino), motivo);
        return false;
    };
    if (!f.open(QIODevice::ReadOnly))
        return falha(f.errorString());
    constexpr int kInicio = 10;  // the sequence number and the type
    QByteArray registro;
    QString texto;
    for (;;) {
        registro.resize(kInicio);
        const qint64 lidos = f.read(registro.data(), kInicio);
        if (lidos == 0)
            return true;
        const int n = lidos == kInicio ? TamanhoRegistro(tipo, registro.at(kInicio - 1)) : -1;
        if (n < kInicio)
            return falha(QStringLiteral("registro %1 incompleto").arg(QString::fromLatin1(registro.left(9))));
        registro.resize(n + 2);
        if (f.read(registro.data() + kInicio, n + 2 - kInicio) != n + 2 - kInicio || !registro.endsWith("\r\n"))
            return falha(QStringLiteral("registro %1 incompleto").arg(QString::fromLatin1(registro.left(9))));
        text::fromCp1252(QByteArrayView(registro.constData(), n), texto);
        insere.bindText(0, texto);
        insere.run();
    }
}

} // namespace

GeracaoConsole GeraArquivoFiscal(ArquivoFiscal tipo, db::Connection& c, ContextoConsole& ctx, const ParametrosFiscais& p) {
    if (p.estruturasDoUsuario) {
        Mensagem(ctx, L(kArquivoFiscalRestrito));
        return GeracaoConsole::Recusada;
    }
    const bool afdt = tipo == ArquivoFiscal::AFDT;
    Legenda(ctx, L("Carregando tabela de Empregados ..."));
    ReferenciasAFDT referencias;
    std::vector<HorarioConsole> horarios;
    QHash<int, qint64> percentuais;
    if (afdt) {
        referencias = LeReferenciasAFDT(c);
    } else {
        horarios = LeHorarios(c);
        percentuais = LePercentuais(c);
    }
    const ClassificacaoFiscal classificacao =
        afdt ? ClassificacaoFiscal{} : LeClassificacao(c, p.empresa, ctx.ambiente.variante);
    const std::optional<EmpresaFiscal> empresa = LeEmpresa(c, p.empresa);
    if (!empresa) {
        Mensagem(ctx, L(kEmpresaNaoCadastrada));
        return GeracaoConsole::Recusada;
    }
    QString erro;
    const std::optional<InscricaoFiscal> inscricao = InscricaoDaEmpresa(*empresa, &erro);
    if (!inscricao) {
        Mensagem(ctx, erro);
        return GeracaoConsole::Recusada;
    }
    Legenda(ctx, L("Carregando tabela de Apontamentos ..."));
    const QHash<int, EmpregadoFiscal> empregados = LeEmpregados(c, p.empresa);

    // Each record goes to the file, under its temporary name, as it is built: the run holds
    // one employee's rows, never the file's lines. The staging reads them back from it.
    const QString caminho = NomeArquivoFiscal(tipo, p.pastaTrabalho, p.empresa, p.inicio);
    ctx.mArquivoGerado = caminho;
    relatorios::ArquivoProvisorio provisorio(caminho);
    text::ArquivoRegistros arquivo(provisorio.caminho());
    const auto falhaArquivo = [&](const QString& mensagem) {
        if (ctx.execucao)
            ctx.execucao->legenda(PainelExecucao::Progresso, QString());
        Mensagem(ctx, provisorio.comDestino(mensagem));
        return GeracaoConsole(GeracaoConsole::Falhou);
    };
    if (!arquivo.abre())
        return falhaArquivo(arquivo.erro());
    struct GravacaoFalhou {};
    const auto grava = [&arquivo](const QByteArray& registro) {
        static const QByteArray fim = QByteArrayLiteral("\r\n");
        if (!arquivo.grava(registro, fim))
            throw GravacaoFalhou{};
    };
    const auto gravaBloco = [&arquivo](const text::BlocoRegistros& registros) {
        if (!arquivo.grava(registros))
            throw GravacaoFalhou{};
    };

    qint64 sequencia = 1;
    Progresso progresso(ctx.execucao);
    try {
        grava(RegistroCabecalho(*empresa, *inscricao, p.inicio, p.fim, Agora()));
        if (!afdt)
            for (const HorarioConsole& h : horarios)
                grava(RegistroHorarioACJEF(++sequencia, h));
        if (p.inicio <= p.fim) {
            apontamento::Leitor leitor(c, {p.empresa, p.inicio, p.fim, std::nullopt},
                                       {.colunas = afdt ? ColunasAFDT() : ColunasACJEF()});
            Apontamento dia;
            // The records of a day (AFDT) or of an employee (ACJEF), built in place.
            text::BlocoRegistros registros;
            // The ACJEF holds one employee's days, split into bands, before their records;
            // the rows stay from employee to employee and the reader writes each over the one
            // before (its texts where they stand), only the bands the split fills made fresh.
            std::vector<Apontamento> doEmpregado;
            size_t usadas = 0;
            const auto registrosACJEF = [&] {
                if (usadas == 0)
                    return;
                const std::span<Apontamento> dias(doEmpregado.data(), usadas);
                ClassificaDias(classificacao, dias);
                const EmpregadoFiscal& e = *empregados.constFind(dias.front().CodigoEmpregado);
                registros.limpa();
                for (const Apontamento& d : dias) {
                    progresso.marca(d.CodigoEmpregado, d.DataApontamento);
                    // The record's hours leave the overtime to the bands: overtime outside
                    // them would be missing from the file, and at 0 percent it would tell the
                    // inspection it was paid as plain hours.
                    if (const auto fora = HorasForaDasFaixasACJEF(d))
                        throw RegistroRecusado{*fora};
                    if (const auto semPercentual = FaixaSemPercentualACJEF(d, percentuais))
                        throw RegistroRecusado{*semPercentual};
                    RegistroDiaACJEF(registros, ++sequencia, d, e, percentuais);
                }
                gravaBloco(registros);
                usadas = 0;
            };
            int pisConferido = -1;
            while (leitor.proxima()) {
                const auto e = empregados.constFind(leitor.empregado());
                if (e == empregados.constEnd())
                    continue;  // a day row without its employee is not the company's
                // Every record of the employee carries the PIS: a wrong one is refused by name.
                if (e.key() != pisConferido) {
                    pisConferido = e.key();
                    if (!PISConfere(e->pis)) {
                        Mensagem(ctx, QStringLiteral("O arquivo não foi gerado: Empregado %1 - %2: o PIS \"%3\" "
                                                     "não confere com o seu dígito verificador.")
                                          .arg(e.key())
                                          .arg(e->nome, e->pis.trimmed()));
                        return GeracaoConsole::Recusada;
                    }
                }
                if (!afdt) {
                    if (usadas > 0 && doEmpregado.front().CodigoEmpregado != leitor.empregado())
                        registrosACJEF();
                    if (usadas == doEmpregado.size())
                        doEmpregado.emplace_back();
                    Apontamento& d = doEmpregado[usadas++];
                    d.HorasExtrasQtd = {};
                    d.HorasExtrasEve = {};
                    leitor.le(d);
                    progresso.mostra(d.CodigoEmpregado, d.DataApontamento);
                    continue;
                }
                leitor.le(dia);
                progresso.mostra(dia.CodigoEmpregado, dia.DataApontamento);
                registros.limpa();
                if (!RegistrosAFDT(dia, e->pis, referencias, sequencia, registros, &erro)) {
                    progresso.parou();
                    Mensagem(ctx, QStringLiteral("O arquivo não foi gerado: %1").arg(erro));
                    return GeracaoConsole::Recusada;
                }
                gravaBloco(registros);
            }
            registrosACJEF();
        }
        grava(RegistroTrailer(++sequencia));
    } catch (const RegistroRecusado& r) {
        progresso.parou();
        Mensagem(ctx, QStringLiteral("O arquivo não foi gerado: %1").arg(r.erro));
        return GeracaoConsole::Recusada;
    } catch (const GravacaoFalhou&) {
        return falhaArquivo(arquivo.erro());
    }
    if (!arquivo.conclui())
        return falhaArquivo(arquivo.erro());
    if (ctx.execucao)
        ctx.execucao->legenda(PainelExecucao::Progresso, QString());

    // The staged rows are the file's lines, in order, and replace the last run's only with a
    // file in place: the file takes its name before the rows are committed, and a file that
    // cannot leaves the rows as they were. The table serves one generation at a time: a
    // second workstation waits for this one's commit.
    {
        db::Transaction tx(c);
        if (c.engine() == db::Engine::PostgreSQL)
            c.exec(QStringLiteral("Lock table dnvAuxiliarFiscal in exclusive mode"));
        c.exec(QStringLiteral("Delete from dnvAuxiliarFiscal"));
        db::BulkStatement insere(c, QStringLiteral("Insert into dnvAuxiliarFiscal (Reg) Values (?)"));
        if (!GravaAuxiliarFiscal(tipo, provisorio.caminho(), provisorio.destino(), insere, &erro) ||
            !provisorio.coloca(&erro)) {
            Mensagem(ctx, erro);
            return GeracaoConsole::Falhou;
        }
        tx.commit();
    }
    Mensagem(ctx, L("Arquivo: ") + QDir::toNativeSeparators(caminho) + L(" gerado com sucesso !"));
    ctx.relatorio.auditoria.push_back({QStringLiteral("05"), ChaveAuditoriaFiscal(p.empresa, p.inicio, p.fim)});
    return GeracaoConsole::Gerada;
}

namespace {

class GeradorFiscal : public GeradorConsole {
public:
    explicit GeradorFiscal(ArquivoFiscal t) : m_tipo(t) {}
    GeracaoConsole Gera(ContextoConsole& ctx) override {
        return GeraArquivoFiscal(m_tipo, *ctx.conexao, ctx, ParametrosFiscais::doConsole(ctx));
    }

private:
    ArquivoFiscal m_tipo;
};

} // namespace

void InstalaArquivosFiscais() {
    ::InstalaGerador(QLatin1Char('C'), std::make_shared<GeradorFiscal>(ArquivoFiscal::AFDT));
    ::InstalaGerador(QLatin1Char('D'), std::make_shared<GeradorFiscal>(ArquivoFiscal::ACJEF));
}

} // namespace legais
