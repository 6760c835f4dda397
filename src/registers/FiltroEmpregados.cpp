/*
 * Turns rows of field, sign and value into a parameterised Select on dnvEmpregados, or into a list
 * of failures. MontaFiltro works on copies of the boxes: it completes the field names first, then
 * walks the rows once, gathering conditions, parameters and failures side by side, and composes
 * the statement only when no failure was gathered. One static column list serves completion,
 * lookup and ordering, so a typed field name reaches the SQL only as the list's own spelling.
 */
#include "FiltroEmpregados.h"
#include "platform/text/Datas.h"
#include "core/Globals.h"
#include "platform/text/NumeroInicial.h"
#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

// A number in the Brazilian form ("44,5", "1.250,75"); a whole one as a whole number.
std::optional<QVariant> Numero(const QString& texto) {
    // A digit is asked for separately from the parse, so a text without one gives no number
    // whatever NumeroBrasileiro makes of it.
    const bool algarismo =
        std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
    const std::optional<double> v = NumeroBrasileiro(texto);
    if (!v || !algarismo) return std::nullopt;
    // Below 9.0e15 a whole double converts exactly: "1.250,00" is bound as the integer 1250,
    // "44,5" as the double 44.5.
    if (*v == std::trunc(*v) && std::fabs(*v) < 9.0e15) return QVariant(qlonglong(*v));
    return QVariant(*v);
}

}  // namespace

const QList<CampoFiltro>& CamposFiltro() {
    // Built on the first call and kept until the program ends, so the pointers CampoFiltroPorNome
    // hands out stay valid.
    static const QList<CampoFiltro> campos = [] {
        QList<CampoFiltro> c;
        for (const char* n : {"CodigoEmpregado", "NumeroRegistro", "NumeroChapa", "Cargo",
                              "BaseMensalHoras", "HorasSemanais", "HorarioTrabalho"})
            c.append({QString::fromLatin1(n), TipoCampoFiltro::Numero});
        for (const char* n : {"DataNascimento", "DataAdmissao", "DataSaidaAfastamento",
                              "DataRetornoAfastamento", "RescisaoDataAvisoPrevio",
                              "RescisaoDataSaida"})
            c.append({QString::fromLatin1(n), TipoCampoFiltro::Data});
        for (const char* n :
             {"Nome", "Sexo", "Endereco", "Numero", "Complemento", "Bairro", "CEP", "Municipio",
              "Estado", "Fone", "Funcao", "EstruturaOrganizacional", "SituacaoEmpregado",
              "RescisaoCausa", "RescisaoObservacoes", "CPFNumero", "RGNumero", "CTPSNumero",
              "CTPSSerie", "PISNumero", "RemuneracaoFormaPagamento", "LocalTrabalho",
              "JornadaTrabalho", "HorarioDescanso", "DescansoSemanalRemunerado"})
            c.append({QString::fromLatin1(n), TipoCampoFiltro::Texto});
        // The order also decides completion: "Rescisao" begins several names, and CampoFiltroDe
        // returns the first of them, RescisaoCausa.
        std::stable_sort(c.begin(), c.end(), [](const CampoFiltro& a, const CampoFiltro& b) {
            return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
        });
        return c;
    }();
    return campos;
}

const QStringList& SinaisFiltro() {
    static const QStringList s = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">"),
                                  QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral("<="),
                                  QStringLiteral("%")};
    return s;
}

const CampoFiltro* CampoFiltroPorNome(const QString& nome) {
    for (const CampoFiltro& c : CamposFiltro())
        if (c.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

std::optional<QString> CampoFiltroDe(const QString& texto) {
    // A blank text would match the first entry, Bairro, as each name begins with the empty string;
    // completa filters blanks out beforehand.
    const QString t = texto.trimmed();
    for (const CampoFiltro& c : CamposFiltro())
        if (c.nome.startsWith(t, Qt::CaseInsensitive)) return c.nome;
    return std::nullopt;
}

FiltroMontado MontaFiltro(const QList<LinhaFiltro>& linhas, const QString& ordem, int empresa,
                          const QString& filtroEstruturas, const QVariantList& valoresEstruturas) {
    FiltroMontado f;
    f.ordem = ordem;
    for (const LinhaFiltro& l : linhas) {
        f.campos << l.campo;
        f.valores << l.valor;
    }
    auto falha = [&f](const QString& m, int linha, ControleFiltro c, bool empregados = true) {
        f.falhas.append({m, linha, c, empregados});
    };
    // The sign decides whether a row takes part; field and value of a row without one are ignored.
    auto comSinal = [&](int k) { return !linhas[k].sinal.trimmed().isEmpty(); };

    // Only entries of the list reach the statement: a box still holding what was typed is
    // completed, or refused, as leaving it would.
    auto completa = [&](QString& texto, int linha, ControleFiltro c) {
        // A blank passes here: a blank field is reported by the loop below, and a blank order
        // falls back to CodigoEmpregado.
        if (texto.trimmed().isEmpty()) return true;
        const auto campo = CampoFiltroDe(texto);
        if (!campo) {
            texto = texto.trimmed().toUpper();
            falha(kMensagemCampoFiltroInvalido, linha, c, false);
            return false;
        }
        texto = *campo;
        return true;
    };
    // The first refused name ends the whole check, so that failure comes alone, while those of the
    // main loop accumulate.
    for (int k = 0; k < linhas.size(); ++k)
        if (comSinal(k) && !completa(f.campos[k], k, ControleFiltro::Campo)) return f;
    if (!completa(f.ordem, -1, ControleFiltro::Ordem)) return f;

    QString condicoes;
    QVariantList parametros;
    int contadas = 0;
    for (int k = 0; k < linhas.size(); ++k) {
        if (!comSinal(k)) continue;
        const QString sinal = linhas[k].sinal.trimmed();
        if (!SinaisFiltro().contains(sinal)) {
            falha(QStringLiteral("Sinal inválido"), k, ControleFiltro::Sinal);
            continue;
        }
        const CampoFiltro* campo = CampoFiltroPorNome(f.campos[k]);
        // With no field the row goes on, so that a missing value is reported too; the null pointer
        // is caught before the field's type is read again.
        if (!campo) {
            falha(QStringLiteral("Falta definir o campo para comparação"), k,
                  ControleFiltro::Campo);
        } else if (sinal == QLatin1String("%") && campo->tipo != TipoCampoFiltro::Texto) {
            falha(QStringLiteral("Sinal permitido somente para campos alfanuméricos"), k,
                  ControleFiltro::Sinal);
        }
        QString valor = f.valores[k];
        if (valor.trimmed().isEmpty()) {
            falha(QStringLiteral("Falta informar a variável para comparação"), k,
                  ControleFiltro::Valor);
            continue;
        }
        ++contadas;
        // The joining option belongs to the row directly above, even when that one has no sign:
        // with rows 0 and 2 filled, row 1 must hold it. A count above 1 implies k is at least 1,
        // so k - 1 is a valid index.
        if (contadas > 1 && !linhas[k - 1].e && !linhas[k - 1].ou)
            falha(QStringLiteral("Falta definir a condição E/OU para o segundo filtro"), k - 1,
                  ControleFiltro::CondicaoE);
        if (!campo) continue;

        QVariant parametro;
        if (sinal == QLatin1String("%")) {
            // "Silva" becomes "Silva%", a prefix search; "%Silva" becomes "%Silva%" and matches
            // anywhere.
            if (!valor.endsWith(QLatin1Char('%'))) valor += QLatin1Char('%');
            f.valores[k] = valor;
            parametro = valor;
        } else if (campo->tipo == TipoCampoFiltro::Numero) {
            const auto n = Numero(valor);
            if (!n) {
                falha(QStringLiteral("Valor inválido para comparação"), k, ControleFiltro::Valor);
                continue;
            }
            parametro = *n;
        } else if (campo->tipo == TipoCampoFiltro::Data) {
            const QDate d = text::dateFromDmy(valor);
            if (!d.isValid()) {
                falha(QStringLiteral("Valor inválido para comparação"), k, ControleFiltro::Valor);
                continue;
            }
            parametro = text::ymd(d);
        } else {
            parametro = valor;
        }
        // And wins when both options are set. No parentheses are added between rows, so SQL binds
        // And first: A Or B And C means A Or (B And C).
        if (!condicoes.isEmpty())
            condicoes += linhas[k - 1].e ? QStringLiteral(" And ") : QStringLiteral(" Or ");
        const QString comparacao = campo->nome + QLatin1Char(' ') +
                                   (sinal == QLatin1String("%") ? QStringLiteral("Like") : sinal) +
                                   QStringLiteral(" ?");
        // A blank or NULL date is unset: it is neither before nor after nor unlike any date
        // (a blank text would compare lower than every date).
        if (campo->tipo == TipoCampoFiltro::Data)
            condicoes += QStringLiteral("(RTrim(") + campo->nome + QStringLiteral(") <> '' And ") +
                         comparacao + QLatin1Char(')');
        else
            condicoes += comparacao;
        parametros << parametro;
    }
    if (!f.falhas.isEmpty()) return f;
    if (contadas == 0) {
        f.semCondicao = true;
        return f;
    }
    const CampoFiltro* porOrdem = CampoFiltroPorNome(f.ordem);
    // The parentheses around the conditions keep an Or inside the company and structure limits;
    // without them the second half of "A Or B" would match rows of other companies.
    f.sql = QStringLiteral("Select * from dnvEmpregados Where CodigoEmpresa = ?") +
            filtroEstruturas + QStringLiteral(" And (") + condicoes +
            QStringLiteral(") Order by ") +
            (porOrdem ? porOrdem->nome : QStringLiteral("CodigoEmpregado"));
    // The values follow the question marks from left to right: company, structures, conditions.
    f.parametros << empresa;
    f.parametros << valoresEstruturas;
    f.parametros << parametros;
    return f;
}

QString SqlEmpregados(const QString& filtroEstruturas, const QString& coluna, bool descendente) {
    const CampoFiltro* c = CampoFiltroPorNome(coluna);
    return QStringLiteral("Select * from dnvEmpregados Where CodigoEmpresa = ?") +
           filtroEstruturas + QStringLiteral(" Order by ") +
           (c ? c->nome : QStringLiteral("CodigoEmpregado")) +
           (descendente ? QStringLiteral(" DESC") : QString());
}

bool OrdemAposClique(const QString& clicada, QString& coluna, bool& descendente) {
    const CampoFiltro* c = CampoFiltroPorNome(clicada);
    if (!c) return false;
    // Compared before coluna is overwritten, since it still holds the former order. Nome clicked
    // while Nome is ascending turns descending, and clicked again turns ascending.
    descendente = c->nome.compare(coluna, Qt::CaseInsensitive) == 0 && !descendente;
    coluna = c->nome;
    return true;
}
