/*
 * Works out what an import run needs to know about one employee, and then about his single days.
 * PreparaEmpregado comes first: it picks the candidate schedules, then the badge with its range of
 * staged rows, then the span of the working day, and leaves the result in DadosEmpregado.
 * IniciaDia reads that result for a date and fills DadosDia with the weekday, the contract check
 * and the schedule times. Schedules and contract dates count in modes "1" and "5"; other modes get
 * a badge, a span of 660 and an accepted day.
 */
#include "PreparacaoEmpregado.h"
#include "LeitorArquivoRelogio.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace importacao {

namespace {

// The hour places of a time hold something.
bool TemHora(const QString& horario) { return !horario.left(2).trimmed().isEmpty(); }

} // namespace

// Qt counts Monday as 1 and Sunday as 7, so "1" needs its own case and the rest shift down by one:
// "2" gives 1 (Monday), "7" gives 6 (Saturday). The text must be a number from 1 to 7; anything
// unreadable becomes 0 and asks for day -1.
const DiaHorario& DiaDoHorario(const HorarioTrabalho& h, const QString& diaSemana) {
    const int domingoPrimeiro = diaSemana.toInt();
    return h.dia(domingoPrimeiro == 1 ? Qt::Sunday : domingoPrimeiro - 1);
}

bool DiaEmBranco(const DiaHorario& dia) {
    for (int k = 0; k < 4; ++k)
        if (!dia.textoDoDia(k).isEmpty()) return false;
    return true;
}

// The name goes in last, so a percent sign followed by a digit inside it is not taken for a
// placeholder.
QString NomeDoEmpregado(const EmpregadoExecucao& e) {
    return QStringLiteral("Empregado: %1 - %2").arg(e.CodigoEmpregado).arg(e.Nome.trimmed());
}

// A text that cannot be read counts as 00:00, so callers that must tell midnight from a missing
// time have to look at the text itself.
int MinutosDoTexto(const QString& horario) { return MinutosDoHorario(horario).value_or(0); }

std::optional<int> DuracaoDaJornada(const std::array<QString, 4>& tempos) {
    // The fourth time is the exit of a day with two shifts; without its hour the second time
    // closes the day.
    const QString* fim = TemHora(tempos[3]) ? &tempos[3] : TemHora(tempos[1]) ? &tempos[1] : nullptr;
    if (!fim) return std::nullopt;
    const int entrada = MinutosDoTexto(tempos[0]);
    const int saida = MinutosDoTexto(*fim);
    // An exit earlier than the entry lies on the next day: 18:00 to 06:30 gives 1440 - 1080 + 390
    // = 750. Equal times give 0, which the floor below lifts to 660.
    int span = saida < entrada ? 1440 - entrada + saida : saida - entrada;
    return std::max(span, 660);
}

PreparacaoEmpregado::PreparacaoEmpregado(ContextoImportacao& ctx, const TabelasImportacao& tabelas,
                                         const TabelaAuxiliar& auxiliar)
    : m_ctx(ctx), m_tabelas(tabelas), m_auxiliar(auxiliar) {}

bool PreparacaoEmpregado::modoImportacao() const {
    return m_ctx.opcoes.modo == QLatin1String("1") || m_ctx.opcoes.modo == QLatin1String("5");
}

// Starts from the employee code and lets later rules override it: first HabilitacaoProfissional,
// then NumeroChapa, then a secondary badge or a text badge. The order decides which one wins.
CrachaEmpregado CrachaDoEmpregado(const EmpregadoExecucao& e, const QString& id, const Variante& variante) {
    CrachaEmpregado c;
    c.numero = e.CodigoEmpregado;
    // Set when the number the badge comes from is past the staging's 32 bits.
    QString foraDoLimite;
    if (id == QLatin1String("HABILITACAO") || variante.qz || variante.maveto) {
        // Zero or a negative number leaves the employee code in place. A text that gives no number
        // is kept for the report unless it starts with a minus sign, in which case the employee
        // code stands too.
        if (const std::optional<qint32> v = CrachaNumerico(e.HabilitacaoProfissional)) {
            if (*v > 0) c.numero = *v;
        } else if (!e.HabilitacaoProfissional.trimmed().startsWith(QLatin1Char('-'))) {
            foraDoLimite = e.HabilitacaoProfissional.trimmed();
        }
    }
    // NumeroChapa replaces whatever was chosen above, so an earlier value that did not fit no
    // longer matters and is forgotten.
    if ((id == QLatin1String("CHAPA") || variante.vorande) && e.NumeroChapa > 0) {
        c.numero = e.NumeroChapa;
        foraDoLimite.clear();
    }
    bool secundarioFora = false;
    // A NumeroChapa equal to the employee code would find the same rows, so no secondary badge is
    // set.
    if (variante.tembris && e.NumeroChapa > 0 && e.NumeroChapa != e.CodigoEmpregado) {
        if (e.NumeroChapa <= std::numeric_limits<qint32>::max())
            c.secundario = qint32(e.NumeroChapa);
        else
            secundarioFora = true;
    }
    if (CrachaTexto(id)) {
        c.textual = true;
        // A trailing blank of a text badge is padding of the staging column.
        c.texto = text::trimRight(id == QLatin1String("CPF") ? e.CPFNumero : e.PISNumero);
        if (c.texto.size() > 11)
            c.fora = c.texto;
    } else if (secundarioFora) {
        c.fora = QString::number(e.NumeroChapa);
    } else if (c.secundario == 0) {
        // Reached when no secondary badge stands in for the number. The source text is reported
        // first, because c.numero still holds the employee code in that case.
        if (!foraDoLimite.isEmpty())
            c.fora = foraDoLimite;
        else if (c.numero > std::numeric_limits<qint32>::max() || c.numero < std::numeric_limits<qint32>::min())
            c.fora = QString::number(c.numero);
    }
    return c;
}

void PreparacaoEmpregado::defineCracha(const EmpregadoExecucao& e, DadosEmpregado& emp) {
    // When `fora` is filled, mFaixa keeps the default from the reset in PreparaEmpregado.
    // Otherwise the text badge goes before the secondary one, and the number is narrowed to 32
    // bits only after CrachaDoEmpregado has found it in range.
    const CrachaEmpregado c = CrachaDoEmpregado(e, m_ctx.mIdEmpregado, m_ctx.ambiente.variante);
    emp.mCracha = c.numero;
    emp.mCrachaTexto = m_ctx.mIdEmpregado == QLatin1String("CPF") ? e.CPFNumero : e.PISNumero;
    emp.mCrachaSecundario = c.secundario;
    if (!c.fora.isEmpty())
        m_ctx.relatorio.linhas << NomeDoEmpregado(e) + QStringLiteral(" - Crachá %1 fora do limite da tabela "
                                                                      "de importação: nenhuma marcação importada.")
                                                           .arg(c.fora);
    else if (c.textual)
        emp.mFaixa = m_auxiliar.faixa(c.texto);
    else if (c.secundario > 0)
        emp.mFaixa = m_auxiliar.faixa(c.secundario);
    else
        emp.mFaixa = m_auxiliar.faixa(qint32(c.numero));
}

// Looks for a default schedule at the employee's own node, then at its ancestors, and returns 0
// when none has one.
int PreparacaoEmpregado::padraoDaEstrutura(const EmpregadoExecucao& e) const {
    if (!m_tabelas.estruturasAbertas || m_tabelas.estruturas.isEmpty()) return 0;
    QString busca = e.EstruturaOrganizacional.trimmed();
    auto horarioDe = [&](const QString& codigo) {
        const NoEstrutura* no = m_tabelas.estrutura(e.CodigoEmpresa, codigo);
        return no && no->HorarioApontamento > 0 ? no->HorarioApontamento : 0;
    };
    if (const int h = horarioDe(busca)) return h;
    // Up the tree, level 6 to 1; the first level's code is the last node tried.
    for (int nivel = 5; nivel >= 0; --nivel) {
        // With widths 2, 2, 3, 0, 0, 0 the code "0102003" loses 3 characters to give "0102", then
        // 2 to give "01". The last width is not smaller than what is left, so the search code does
        // not become empty.
        const int largura = m_ctx.mTamanhoNivel[static_cast<size_t>(nivel)];
        if (largura <= 0 || largura >= busca.size()) continue;
        busca.chop(largura);
        if (const int h = horarioDe(busca)) return h;
    }
    return 0;
}

void PreparacaoEmpregado::procuraCandidatos(const EmpregadoExecucao& e, DadosEmpregado& emp) const {
    emp.mQuantidadeHorarios = 0;
    emp.mCodigosHorario.fill(0);
    emp.mHorarioAtual = 0;
    // The main schedule comes first, then the HorarioApontamento codes in their order; the first
    // positive one becomes candidate 0.
    std::array<int, 7> proprios{e.HorarioTrabalho};
    std::copy(e.HorarioApontamento.begin(), e.HorarioApontamento.end(), proprios.begin() + 1);
    const bool semHorario = std::all_of(proprios.begin(), proprios.end(), [](int c) { return c <= 0; });
    if (semHorario) {
        if (!m_ctx.opcoes.importaSemHorario) {
            emp.mSelecionado = false;
            return;
        }
        int padrao = padraoDaEstrutura(e);
        // The company default is the last resort, after the organisational tree.
        if (padrao <= 0 && m_ctx.mHorarioEmpresa > 0) padrao = m_ctx.mHorarioEmpresa;
        if (padrao > 0) emp.mCodigosHorario[static_cast<size_t>(emp.mQuantidadeHorarios++)] = padrao;
    } else if (!m_tabelas.horarios.isEmpty()) {
        // A code listed twice is a candidate twice.
        for (int c : proprios)
            if (c > 0) emp.mCodigosHorario[static_cast<size_t>(emp.mQuantidadeHorarios++)] = c;
    }
    // Only the first candidate is checked against the table; if it is missing there, the table's
    // first schedule becomes the current one while the candidate list stays as it is.
    if (emp.mQuantidadeHorarios > 0 && !m_tabelas.horarios.isEmpty())
        emp.mHorarioAtual = m_tabelas.horario(emp.mCodigosHorario[0]) ? emp.mCodigosHorario[0]
                                                                       : m_tabelas.primeiroHorario();
}

bool PreparacaoEmpregado::PreparaEmpregado(const EmpregadoExecucao& e, DadosEmpregado& emp) {
    // The same object may serve one employee after another, so everything is reset first.
    // mSelecionado must be true before procuraCandidatos, which can only turn it off.
    emp = DadosEmpregado{};
    emp.mSelecionado = true;
    if (modoImportacao()) procuraCandidatos(e, emp);
    if (!emp.mSelecionado) return false;
    defineCracha(e, emp);

    emp.mDuracaoJornada = 660;
    if (const HorarioTrabalho* h = m_tabelas.horario(emp.mHorarioAtual); h && modoImportacao()) {
        // The first weekday from Sunday on whose entry has its hour.
        for (int d : {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday,
                      Qt::Saturday}) {
            const DiaHorario& dia = h->dia(d);
            if (!TemHora(dia.textos[0])) continue;
            // Only the first day found sets the span; a day with an entry but no closing hour
            // gives 660.
            emp.mDuracaoJornada = DuracaoDaJornada(dia.textos).value_or(660);
            break;
        }
    }
    emp.mPrimeiroDia = true;
    return true;
}

// The flags go back to "N" and not to an empty text; everything else becomes empty, zero or false,
// so nothing of the previous day remains.
void DadosDia::limpa() {
    static const QString kNao = QStringLiteral("N");
    data = QDate();
    mDiaSemana.clear();
    mSelecionado = false;
    mDiaNovo = false;
    mFeriado = kNao;
    mFolga = kNao;
    mFerias = kNao;
    mObservacoes.clear();
    mMotivoAfastamento.clear();
    for (auto* textos : {&mHorarioDia, &mHorarioReferencia})
        for (QString& t : *textos)
            t.clear();
    for (auto* textos : {&mMarcacoes, &mMarcacoesTratadas, &mMarcacoesGravadas, &mRelogioMarcacao})
        for (QString& t : *textos)
            t.clear();
    mJustificativaMarcacao.fill(0);
    mViraDia = false;
}

bool PreparacaoEmpregado::IniciaDia(const EmpregadoExecucao& e, const DadosEmpregado& emp,
                                    const QDate& dia, DadosDia& d) const {
    d.limpa();
    d.data = dia;
    if (m_ctx.execucao && m_ctx.execucao->mostraLegenda()) {
        QString legenda = QStringLiteral("Enquadrando Horários: ") + QString::number(emp.mCracha) + QLatin1Char('-');
        legenda.append(text::DateText(dia, text::DateText::Dmy).texto());
        m_ctx.execucao->legenda(PainelExecucao::Progresso, legenda);
    }
    static const QString kDiasSemana[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                          QStringLiteral("7")};
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday); the remainder turns Sunday into 0, so it
    // takes "1", Monday "2" and Saturday "7".
    d.mDiaSemana = kDiasSemana[dia.dayOfWeek() % 7];

    d.mSelecionado = true;
    if (modoImportacao()) {
        // `data` is a view into this object, which must therefore outlive it. The comparisons
        // below are on text and follow the calendar only while both sides have the same year-first
        // form.
        const text::DateText textoData(dia);
        const QStringView data = textoData;
        const QStringView admissao = QStringView(e.DataAdmissao).trimmed();
        const QStringView rescisao = QStringView(e.RescisaoDataSaida).trimmed();
        // The exit day is worked, as the calculation and every output count it, unless another
        // company admitted the employee that day: a transfer's day is the destination's alone.
        if (!admissao.isEmpty() && admissao > data) d.mSelecionado = false;
        // With an exit on 20240315, the 16th is out, and the 15th is out only for an employee
        // listed in mSaidaPorTransferencia. A blank exit or admission sets no limit.
        if (!rescisao.isEmpty() && rescisao <= data &&
            (rescisao != data ||
             m_ctx.mSaidaPorTransferencia.contains(std::pair(e.CodigoEmpresa, e.CodigoEmpregado))))
            d.mSelecionado = false;
    }
    if (!d.mSelecionado || !modoImportacao()) return d.mSelecionado;

    const HorarioTrabalho* h = emp.mQuantidadeHorarios >= 1 ? m_tabelas.horario(emp.mHorarioAtual) : nullptr;
    // Without a schedule the day still goes on, with its times left empty.
    if (!h) return true;
    const DiaHorario& doDia = DiaDoHorario(*h, d.mDiaSemana);
    if (!DiaEmBranco(doDia)) d.mHorarioDia = doDia.textos;
    const int entrada = MinutosDoTexto(d.mHorarioDia[0]);
    // The exit counts here only with both hour places filled; otherwise the interval out is taken
    // as the end.
    const int fim = MinutosDoTexto(QStringView(d.mHorarioDia[3]).left(2).trimmed().size() == 2 ? d.mHorarioDia[3]
                                                                                               : d.mHorarioDia[1]);
    // mHorarioDia keeps what the schedule says for the day, and only the reference may change to
    // Monday's. Times that both read 0 count as absent, so 00:00 to 00:00 does as well.
    d.mHorarioReferencia = d.mHorarioDia;
    // A day without times measures against Monday's.
    if (entrada == 0 && fim == 0 && !DiaEmBranco(h->dia(Qt::Monday)))
        d.mHorarioReferencia = h->dia(Qt::Monday).textos;
    return true;
}

} // namespace importacao
