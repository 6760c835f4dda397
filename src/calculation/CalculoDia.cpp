#include "CalculoDia.h"
#include "import/ContextoImportacao.h"

namespace calculo {

void CopiaAcumuladores(const AcumuladoresDia& a, ResultadosDia& r) {
#define TAVRINO_CAMPO(nome, contagem) r.nome = a.mAcum##nome;
    TAVRINO_ACUMULADORES_DIA(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
}

OpcoesCalculoDia OpcoesCalculoDia::de(const QString& modo, const QString& especial) {
    OpcoesCalculoDia o;
    if (modo == QLatin1String("1")) o.modo = ModoCalculo::Importacao;
    else if (modo == QLatin1String("4")) o.modo = ModoCalculo::Original;
    else o.modo = ModoCalculo::Recalculo;
    o.balquine = especial == QLatin1String("BALQUINE");
    o.tembris = especial == QLatin1String("TEMBRIS");
    return o;
}

EmpregadoDia EmpregadoDia::de(const importacao::EmpregadoImportacao& e) {
    EmpregadoDia d;
    d.CodigoEmpregado = e.CodigoEmpregado;
    const QString adm = e.DataAdmissao.trimmed();
    const QString res = e.RescisaoDataSaida.trimmed();
    d.DataAdmissao = QDate::fromString(adm, QStringLiteral("yyyyMMdd"));
    d.RescisaoDataSaida = QDate::fromString(res, QStringLiteral("yyyyMMdd"));
    d.mensalista = e.RemuneracaoFormaPagamento == QLatin1String("1");
    return d;
}

CalculoDia::CalculoDia(const RegraApontamento& regra, const EmpregadoDia& empregado,
                       OpcoesCalculoDia opcoes)
    : m_regra(regra), m_empregado(empregado), m_opcoes(opcoes) {}

ResultadoDia CalculoDia::calcula(const LinhaApontamento& dia,
                                 const importacao::AfastamentoImportacao* afastamento) const {
    ResultadoDia r;
    calcula(dia, afastamento, r);
    return r;
}

void CalculoDia::calcula(const LinhaApontamento& dia,
                         const importacao::AfastamentoImportacao* afastamento,
                         ResultadoDia& saida) const {
    (void)afastamento;
    saida = ResultadoDia{};
    saida.mObservacoes = dia.Observacoes;
}

QString TextoAfastamento(const QString& motivo) {
    struct Texto { const char* codigo; const char* texto; };
    static const Texto textos[] = {
        {"02", "AF.ACID.TRABALH"}, {"03", "AF.SERV.MILITAR"}, {"04", "AF.LIC.GESTANTE"},
        {"05", "AF.DOENCA      "}, {"06", "AF.S/ATIVIDADE "}, {"07", "AF.P/+1 MOTIVO"},
        {"08", "FERIAS         "}};
    for (const Texto& t : textos)
        if (motivo == QLatin1String(t.codigo)) return QString::fromLatin1(t.texto);
    return QStringLiteral("AF.P/ MOTIVO:") + motivo;
}

const importacao::AfastamentoImportacao* AfastamentoDoDia(
    const QVector<importacao::AfastamentoImportacao>& afastamentos, int codigoEmpregado,
    const QDate& data) {
    for (const importacao::AfastamentoImportacao& a : afastamentos)
        if (a.CodigoEmpregado == codigoEmpregado && a.cobre(data)) return &a;
    return nullptr;
}

QString LinhaMarcacoesInvalidas(int codigoEmpregado, const QDate& data) {
    return QStringLiteral("Empregado: ") + QString::number(codigoEmpregado)
           + QStringLiteral(" - Marcações inválidas em ") + data.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(".\r\n");
}

namespace {
// n / d rounded half up, d > 0.
std::int64_t MeioAcima(std::int64_t n, std::int64_t d) {
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}
}  // namespace

std::int64_t MultiplicaMeioAcima(std::int64_t minutos, Decimal4 fator) {
    return MeioAcima(minutos * fator.dezMilesimos, 10000);
}

std::int64_t AcrescentaPercentual(std::int64_t minutos, Decimal4 percentual) {
    return MeioAcima(minutos * (1000000 + percentual.dezMilesimos), 1000000);
}

std::int64_t MinutosDiaBaseMensal(Decimal4 baseMensalHoras) {
    if (baseMensalHoras.dezMilesimos <= 0) return 440;
    return MeioAcima(baseMensalHoras.dezMilesimos * 2, 10000);
}

std::int64_t MinutosDSR(const RegraApontamento& regra, Decimal4 baseMensalHoras) {
    if (regra.horasDescontarDSR.cincoCaracteres) return regra.horasDescontarDSR.minutos;
    return MinutosDiaBaseMensal(baseMensalHoras);
}

} // namespace calculo
