#include "DiaReusado.h"
#include "core/Horas.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace diareusado {

using apontamento::Tipo;

Leitura::Leitura(sqlite3_stmt* st, const std::vector<apontamento::Coluna>& textos) {
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        const QString nome = QString::fromUtf8(sqlite3_column_name(st, i));
        if (nome.compare(u"CodigoEmpresa", Qt::CaseInsensitive) == 0) m_empresa = i;
        else if (nome.compare(u"CodigoEmpregado", Qt::CaseInsensitive) == 0) m_empregado = i;
        else if (nome.compare(u"DataApontamento", Qt::CaseInsensitive) == 0) m_data = i;
        else if (const auto c = apontamento::ColunaPorNome(nome)) {
            const Tipo t = apontamento::Descricao(*c).tipo;
            const bool texto = t == Tipo::Texto || t == Tipo::TextoCru;
            const apontamento::Campo k = apontamento::CampoDe(*c);
            m_lugares.push_back({i, *c, t, k.deslocamento, k.curto,
                                 !texto || std::find(textos.begin(), textos.end(), *c) != textos.end()});
        }
    }
    if (m_empresa < 0 || m_empregado < 0 || m_data < 0) throw std::runtime_error("the selection has no key");
}

namespace {

template <class T>
T& Membro(Apontamento& a, std::ptrdiff_t deslocamento) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&a) + deslocamento);
}

qint64 Centesimos(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(st, i) * 100;
    case SQLITE_FLOAT: return std::llround(sqlite3_column_double(st, i) * 100.0);
    default: return 0;
    }
}

QByteArrayView Bytes(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(st, i)) : QByteArrayView();
}

} // namespace

long long Leitura::le(sqlite3_stmt* st, Apontamento& a) const {
    a.CodigoEmpresa = sqlite3_column_int(st, m_empresa);
    a.CodigoEmpregado = sqlite3_column_int(st, m_empregado);
    a.DataApontamento = text::dateFromYmd(Bytes(st, m_data));
    long long lido = 0;
    for (const Lugar& l : m_lugares) {
        switch (l.tipo) {
        case Tipo::Texto:
        case Tipo::TextoCru: {
            QByteArrayView b = Bytes(st, l.indice);
            lido += b.size();
            if (!l.usado) break;
            if (l.tipo == Tipo::Texto) b = text::trimRight(b);
            if (l.curto) {
                Membro<TextoCurto>(a, l.deslocamento) = TextoCurto::deUtf8(b);
            } else {
                QString& s = Membro<QString>(a, l.deslocamento);
                if (s != QLatin1StringView(b.data(), b.size()) || b.size() != s.size())
                    s = b.isEmpty() ? QString() : QString::fromUtf8(b);
            }
            break;
        }
        case Tipo::Inteiro: Membro<int>(a, l.deslocamento) = sqlite3_column_int(st, l.indice); break;
        case Tipo::Minutos:
            Membro<std::int64_t>(a, l.deslocamento) = Horas::deCentavos(Centesimos(st, l.indice)).minutos();
            break;
        case Tipo::Centesimos: Membro<std::int64_t>(a, l.deslocamento) = Centesimos(st, l.indice); break;
        }
    }
    return lido;
}

EmpregadoConsole Empregado(sqlite3_stmt* st) {
    EmpregadoConsole e;
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        const QByteArray nome = QByteArray(sqlite3_column_name(st, i)).toLower();
        const QString t = text::trimRight(QString::fromUtf8(Bytes(st, i)));
        if (nome == "codigoempregado") e.CodigoEmpregado = sqlite3_column_int(st, i);
        else if (nome == "numeroregistro") e.NumeroRegistro = t;
        else if (nome == "numerochapa") e.NumeroChapa = t;
        else if (nome == "nome") e.Nome = t;
        else if (nome == "dataadmissao") e.DataAdmissao = t;
        else if (nome == "funcao") e.Funcao = t;
        else if (nome == "estruturaorganizacional") e.EstruturaOrganizacional = t;
        else if (nome == "situacaoempregado") e.SituacaoEmpregado = t;
        else if (nome == "datasaidaafastamento") e.DataSaidaAfastamento = t;
        else if (nome == "dataretornoafastamento") e.DataRetornoAfastamento = t;
        else if (nome == "rescisaodatasaida") e.RescisaoDataSaida = t;
        else if (nome == "rescisaocausa") e.RescisaoCausa = t;
        else if (nome == "remuneracaoformapagamento") e.RemuneracaoFormaPagamento = t;
        else if (nome == "horariodescanso") e.HorarioDescanso = t;
        else if (nome == "eventoapontamento") e.EventoApontamento = sqlite3_column_int(st, i);
        else if (nome == "eventoapontamento1") e.EventoApontamento1 = sqlite3_column_int(st, i);
        else if (nome == "horariotrabalho") e.HorarioTrabalho = sqlite3_column_int(st, i);
        else if (nome == "regraapontamento") e.RegraApontamento = sqlite3_column_int(st, i);
    }
    return e;
}

} // namespace diareusado
