#include "ColocacaoDia.h"
#include "GravaDia.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <QVector>
#include <algorithm>

namespace importacao {

namespace {

const QString kAntesDoPrimeiro = QStringLiteral("99.99");

// `anterior` one minute later, in its own form: two-digit hours, its third character, two-digit
// minutes; the hours wrap past 23.
QString umMinutoDepois(const QString& anterior) {
    int horas = InteiroInicial(anterior.mid(0, 2), Brancos::EmQualquerLugar);
    int minutos = InteiroInicial(anterior.mid(3, 2), Brancos::EmQualquerLugar) + 1;
    if (minutos > 59) {
        ++horas;
        if (horas > 23)
            horas = 0;
        minutos = 0;
    }
    return QStringLiteral("%1").arg(horas, 2, 10, QLatin1Char('0')) + anterior.mid(2, 1)
           + QStringLiteral("%1").arg(minutos, 2, 10, QLatin1Char('0'));
}

// `m` is umMinutoDepois(anterior). A punch "HH.MM" of digits, as nearly every one is, is
// checked in place with no text built.
bool umMinutoDepoisDe(const QString& m, const QString& anterior) {
    auto digito = [&](int k) { return anterior[k] >= QLatin1Char('0') && anterior[k] <= QLatin1Char('9'); };
    if (anterior.size() < 5 || !digito(0) || !digito(1) || !digito(3) || !digito(4))
        return m == umMinutoDepois(anterior);
    auto valor = [&](int k) { return (anterior[k].unicode() - '0') * 10 + (anterior[k + 1].unicode() - '0'); };
    int horas = valor(0);
    int minutos = valor(3) + 1;
    if (minutos > 59) {
        ++horas;
        if (horas > 23)
            horas = 0;
        minutos = 0;
    }
    const char16_t seguinte[5] = {char16_t(u'0' + horas / 10), char16_t(u'0' + horas % 10),
                                  anterior[2].unicode(), char16_t(u'0' + minutos / 10),
                                  char16_t(u'0' + minutos % 10)};
    return m == QStringView(seguinte, 5);
}

// Minutes from `origem` to `marcacao` along the journey, which crosses at most one midnight.
// `origem` in minutes of its day, read once for all the punches measured from it.
int naJornada(const QString& marcacao, qint64 origem) {
    const qint64 d = Horas::deHorario(marcacao).minutos() - origem;
    // Two times of day lie less than a day apart either way: no division for them.
    if (d >= 0 && d < 1440)
        return int(d);
    if (d < 0 && d > -1440)
        return int(d + 1440);
    return int(((d % 1440) + 1440) % 1440);
}

int duracao(const QVector<QString>& marcacoes, const QString& origem) {
    const qint64 desde = Horas::deHorario(origem).minutos();
    int maior = 0;
    for (const QString& m : marcacoes)
        maior = std::max(maior, naJornada(m, desde));
    return maior;
}

} // namespace

ColocacaoDia::ColocacaoDia(ContextoImportacao& ctx, const ApontamentosGravados& gravados)
    : m_ctx(ctx), m_gravados(gravados) {}

QString ColocacaoDia::perguntaSobrescreve(const QDate& data, int codigoEmpregado) {
    return QStringLiteral("Data: ") + text::dmy(data)
           + QStringLiteral(", Empregado: ") + QString::number(codigoEmpregado)
           + QStringLiteral(" já existe Apontamento ! Confirme com SIM para Sobrescreve os registros "
                            "já existentes ou NÃO para manter os registros já existentes ?");
}

DiaImportado ColocacaoDia::coloca(const EmpregadoExecucao& e, DadosDia& dia) {
    const bool modo5 = m_ctx.opcoes.modo == QLatin1String("5");
    DiaImportado linha;
    linha.CodigoEmpresa = m_ctx.mTodasEmpresas ? e.CodigoEmpresa : m_ctx.opcoes.empresa;
    linha.CodigoEmpregado = e.CodigoEmpregado;
    linha.DataApontamento = dia.data;

    dia.mSelecionado = true;
    dia.mDiaNovo = true;
    const int gravado = m_gravados.indice({linha.CodigoEmpresa, linha.CodigoEmpregado, dia.data});
    EstadoExecucao& estado = m_ctx.estado;
    if (gravado >= 0) {
        // The first stored day of the run decides for every later one.
        if (!estado.mPerguntaFeita) {
            if (m_ctx.execucao
                && m_ctx.execucao->pergunta(perguntaSobrescreve(dia.data, e.CodigoEmpregado)))
                estado.mSobrescreve = true;
            estado.mPerguntaFeita = true;
        }
        dia.mDiaNovo = false;
        if (!estado.mSobrescreve)
            dia.mSelecionado = false;
    }

    // The later mark wins: vacation over day off over holiday.
    if (dia.mFeriado == QLatin1String("S"))
        dia.mObservacoes = QStringLiteral("FERIADO");
    if (dia.mFolga == QLatin1String("S"))
        dia.mObservacoes = QStringLiteral("FOLGA");
    if (dia.mFerias == QLatin1String("S"))
        dia.mObservacoes = QStringLiteral("FERIAS");

    if (dia.mDiaNovo) {
        if (modo5)
            return linha;  // only stored days take original punches
    } else {
        m_gravados.apont(gravado, dia.mMarcacoesGravadas);
        if (!dia.mSelecionado) {
            if (modo5)
                return linha;
            linha = m_gravados.linha(gravado);
            linha.Horario = dia.mHorarioDia;
            linha.gravacao = GravacaoDia::SoHorario;
            return linha;
        }
    }

    // Repeated punches: the same text as the slot before, or one minute after it. The
    // comparison is with the previous slot as read, so a run of punches a minute apart keeps
    // only its first.
    // Kept from day to day: its room is taken once.
    QVector<QString>& tratadas = m_tratadas;
    tratadas.clear();
    tratadas.reserve(24);
    const QString* anterior = &kAntesDoPrimeiro;
    for (int i = 0; i < 24; ++i) {
        const QString& m = dia.mMarcacoes[i];
        if (!m.isEmpty() && !text::isBlank(m)) {
            if (m == *anterior
                || (*anterior == kAntesDoPrimeiro ? m == kAntesDoPrimeiro : umMinutoDepoisDe(m, *anterior)))
                dia.mJustificativaMarcacao[i] = 99;
            else
                tratadas.push_back(m);
        }
        anterior = &m;
    }

    if (!dia.mDiaNovo) {
        const QString& primeiraGravadaComo = dia.mMarcacoesGravadas[0];
        const QString primeiraGravada = text::trimBlanks(primeiraGravadaComo);
        // An odd count begins with the stored first punch when it differs from the new first.
        if (tratadas.size() % 2 == 1 && !primeiraGravada.isEmpty()
            && tratadas[0] != primeiraGravadaComo) {
            tratadas.prepend(primeiraGravadaComo);
            const int n = int(tratadas.size()) - 1;
            for (int k = n; k >= 1; --k)
                dia.mJustificativaMarcacao[k] = dia.mJustificativaMarcacao[k - 1];
            dia.mJustificativaMarcacao[0] = m_gravados.apontJus1(gravado);
        }
        // The stored treated punches come back: each one missing from the day goes where the
        // journey puts it, counted from the day's first punch (the stored first or the new
        // first, whichever makes the shorter day).
        if (!primeiraGravada.isEmpty()) {
            QVector<QString>& gravadas = m_gravadas;
            gravadas.clear();
            gravadas.reserve(24);
            for (const QString& g : dia.mMarcacoesGravadas)
                if (!text::isBlank(g))
                    gravadas.push_back(text::trimBlanks(g));
            QString origem = primeiraGravada;
            // The day's length over the new and the stored punches together.
            const auto duracaoDoDia = [&](const QString& desde) {
                return std::max(duracao(tratadas, desde), duracao(gravadas, desde));
            };
            if (!tratadas.isEmpty() && duracaoDoDia(tratadas[0]) < duracaoDoDia(origem))
                origem = tratadas[0];
            const qint64 minutosOrigem = Horas::deHorario(origem).minutos();
            for (const QString& g : std::as_const(gravadas)) {
                if (std::any_of(tratadas.begin(), tratadas.end(),
                                [&](const QString& t) { return text::trimBlanks(QStringView(t)) == g; }))
                    continue;
                const int chave = naJornada(g, minutosOrigem);
                const auto pos = std::find_if(tratadas.begin(), tratadas.end(), [&](const QString& t) {
                    return naJornada(t, minutosOrigem) > chave;
                });
                // A stored punch in the same minute as its neighbour in the journey, or a
                // minute from it, is the same punch again: the repeat rule of the day's own
                // punches.
                auto repete = [](const QString& antes, const QString& depois) {
                    const QString a = text::trimBlanks(antes);
                    const QString d = text::trimBlanks(depois);
                    return a == d || umMinutoDepoisDe(d, a);
                };
                if ((pos != tratadas.begin() && repete(*(pos - 1), g))
                    || (pos != tratadas.end() && repete(g, *pos)))
                    continue;
                tratadas.insert(pos, g);
            }
            if (!modo5) {
                for (int k = 24; k < tratadas.size(); ++k)
                    m_ctx.relatorio.linhas << QStringLiteral("Empregado %1 - %2, dia %3: a marcação %4 "
                                                             "passou da 24ª posição e não foi gravada.")
                                                  .arg(e.CodigoEmpregado)
                                                  .arg(e.Nome.trimmed(),
                                                       text::dmy(dia.data),
                                                       tratadas[k]);
            }
        }
    }
    for (int i = 0; i < 24; ++i) {
        if (i < tratadas.size())
            dia.mMarcacoesTratadas[i] = tratadas[i];
        else
            dia.mMarcacoesTratadas[i].clear();
    }

    // Mode "1" sets every column of the row it returns; mode "5" only the originals of the
    // stored row.
    if (modo5)
        linha = m_gravados.linha(gravado);
    GravaDia(dia, m_ctx.opcoes.modo, linha);
    linha.gravacao = modo5 ? GravacaoDia::SoOriginais
                           : dia.mDiaNovo ? GravacaoDia::Nova : GravacaoDia::Completa;
    return linha;
}

} // namespace importacao
