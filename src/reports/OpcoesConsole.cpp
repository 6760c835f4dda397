/*
 * Checks the console window's options before a run and turns them into the selection the listings
 * use. ChecaConfirma is the gate: it takes the mode's table row, runs the date, hour, layout and
 * output checks that apply to it, and returns the first refusal as a field name with its message,
 * or nothing when the run may start. The hour checks read masked texts by character position, so a
 * half-filled field still gives numbers. SelecaoDoConsole copies options without checking them.
 * The functions keep no state between calls beyond two constant name lists.
 */
#include "OpcoesConsole.h"
#include "ArquivoDominio.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"

namespace console {

namespace {

// Reads the digits of one half of a masked hour, skipping blanks wherever they stand and stopping
// at the first other character: "07", " 7" and "7 " all give 7, and two blanks give 0. There is no
// overflow guard; the callers pass two characters, so the result stays within 0 to 99.
int Digitos(QStringView s) {
    int v = 0;
    for (QChar c : s) {
        if (c.isDigit())
            v = v * 10 + c.digitValue();
        else if (c != QLatin1Char(' '))
            return v;
    }
    return v;
}

// Characters 1-2 and 4-5, for the text comparison of an end field with its start field.
QString Chave(const QString& t) {
    // Padding to five characters makes both slices full width, so the keys compared have four
    // characters each. "08:30" gives "0830"; the separator in third place is dropped.
    const QString p = t.leftJustified(5, QLatin1Char(' '));
    return p.mid(0, 2) + p.mid(3, 2);
}

// A null `menor` marks a start field, and ChecaHora then skips the comparison with the other
// field.
struct TextosCampo {
    const char* invalido;
    const char* menor;  // end fields only
};

TextosCampo Textos(CampoHora c) {
    switch (c) {
    case CampoHora::EntradaInicio: return {"Horário de Entrada Inicial inválido !", nullptr};
    case CampoHora::EntradaFim:
        return {"Horário de Entrada Final inválido !",
                "Horário de Entrada Final inválido, é menor que Horário Inicial !"};
    case CampoHora::AcessoInicio: return {"Horário Inicial do Acesso inválido !", nullptr};
    case CampoHora::AcessoFim:
        return {"Horário Final do Acesso inválido !",
                "Horário Final do Acesso inválido, é menor que Horário Inicial !"};
    }
    // Reached only by a value outside the enumeration; both texts are then null.
    return {};
}

// Tells whether the mode's window shows a group, going by the table row. Rows with fewer than six
// groups end in entries with a null name, which must be skipped before the comparison. Names are
// compared by content, since equal literals need not share an address.
bool Mostra(const ModoConsole& m, const char* grupo) {
    for (const GrupoTopo& g : m.grupos)
        if (g.grupo && qstrcmp(g.grupo, grupo) == 0)
            return true;
    return false;
}

} // namespace

// Blank halves count as zero, so an untouched mask reads as 0:00 and passes the range test.
// "07:45" gives hour 7 and minute 45.
HoraMascara LeHoraMascara(const QString& texto) {
    const QString p = texto.leftJustified(5, QLatin1Char(' '));
    return {Digitos(QStringView(p).mid(0, 2)), Digitos(QStringView(p).mid(3, 2))};
}

// Can return two messages, the invalid hour first. `inicio` matters only for end fields. An end of
// "07:30" with a start of "08:00" compares "0730" with "0800" and is refused, and so is a range
// that crosses midnight, such as 22:00 to 06:00.
QStringList ChecaHora(CampoHora campo, const QString& texto, const QString& inicio) {
    const TextosCampo t = Textos(campo);
    QStringList m;
    const HoraMascara h = LeHoraMascara(texto);
    // Only upper limits are tested because Digitos cannot return a negative number. "23:59" is the
    // last hour accepted; "24:00" is refused.
    if (h.hora > 23 || h.minuto > 59)
        m << QString::fromUtf8(t.invalido);
    // Code order: a blank sorts before every digit.
    if (t.menor && Chave(texto) < Chave(inicio))
        m << QString::fromUtf8(t.menor);
    return m;
}

// The same day at both ends is a valid period of one day; only a final date before the initial one
// is refused.
std::optional<QString> ChecaPeriodo(const QDate& inicial, const QDate& final_) {
    if (final_ < inicial)
        return QStringLiteral("Data Final não pode ser anterior à Data Inicial !");
    return std::nullopt;
}

// Only the first four characters of the list text can supply the code, so digits further along in
// the item never become part of it.
int EventoPresenca(const QString& texto) {
    return InteiroInicial(texto.left(4), Brancos::Iniciais);
}

// Returns nothing for every mode but "3". The layout is recognised before its companion fields are
// looked at, so an unknown layout is reported ahead of an empty field.
std::optional<Recusa> ChecaLayoutFolha(const ModoConsole& modo, const OpcoesRunConsole& o) {
    // The layout decides the rows' keys and the file's records: a text typed into the combo
    // that is none of its items would post the movement and write an empty file.
    if (modo.codigo == '3' && relatorios::LayoutDoTexto(o.lstLayOutFolha) == relatorios::LayoutFolha::Nenhum)
        return Recusa{QStringLiteral("lstLayOutFolha"),
                      QStringLiteral("O Lay-Out da Folha de Pagamento \"%1\" não existe. Selecione um dos "
                                     "Lay-Outs da lista !")
                          .arg(o.lstLayOutFolha)};
    // The Dominio records carry both: left empty, every record names no process and company 0.
    if (modo.codigo == '3' && relatorios::LayoutDoTexto(o.lstLayOutFolha) == relatorios::LayoutFolha::Dominio) {
        if (text::trimBlanks(o.txtTipoProcesso).isEmpty())
            return Recusa{QStringLiteral("txtTipoProcesso"),
                          QStringLiteral("Informe o Tipo Processo do Layout Dominio !")};
        if (text::trimBlanks(o.txtCodigoEmpresa).isEmpty())
            return Recusa{QStringLiteral("txtCodigoEmpresa"),
                          QStringLiteral("Informe o Cód.Empresa do Layout Dominio !")};
    }
    return std::nullopt;
}

std::optional<Recusa> ChecaConfirma(const ModoConsole& modo, const OpcoesRunConsole& o,
                                    const HorasJanela& horas) {
    // Keeps one message per field: when an end hour is both out of range and before its start, the
    // user is told of the range.
    const auto primeira = [](const QStringList& l) { return l.isEmpty() ? QString() : l.first(); };
    // Generator modes leave before any check, the period included, although their rows show
    // Frame8.
    if (modo.tipoCorpo == Corpo::Gerador)
        return std::nullopt;
    // Mode "6" shows the period's group but runs for its first day only, so its final date is not
    // compared. Modes without Frame8, such as "7" and "9", have their own dates checked further
    // down.
    const bool periodo = Mostra(modo, "Frame8") && modo.codigo != '6';
    if (periodo)
        if (auto m = ChecaPeriodo(o.dtpDataInicial, o.dtpDataFinal))
            return Recusa{QStringLiteral("dtpDataFinal"), *m};
    if (modo.codigo == '1' || modo.codigo == 'G' || modo.codigo == '2' || modo.codigo == '6') {
        const QString a = primeira(ChecaHora(CampoHora::EntradaInicio, horas.txtFaixaEntradaInicio));
        if (!a.isEmpty())
            return Recusa{QStringLiteral("txtFaixaEntradaInicio"), a};
        // The start field has passed by now, so the end is compared with a start whose hour and
        // minute are in range.
        const QString b = primeira(
            ChecaHora(CampoHora::EntradaFim, horas.txtFaixaEntradaFim, horas.txtFaixaEntradaInicio));
        if (!b.isEmpty())
            return Recusa{QStringLiteral("txtFaixaEntradaFim"), b};
    }
    if (modo.codigo == '9') {
        const QString a = primeira(ChecaHora(CampoHora::AcessoInicio, horas.txtHoraInicioAcesso));
        if (!a.isEmpty())
            return Recusa{QStringLiteral("txtHoraInicioAcesso"), a};
        const QString b = primeira(
            ChecaHora(CampoHora::AcessoFim, horas.txtHoraFimAcesso, horas.txtHoraInicioAcesso));
        if (!b.isEmpty())
            return Recusa{QStringLiteral("txtHoraFimAcesso"), b};
        // A daily run uses the single date, so the two ends of the access period are compared only
        // when that option is off.
        if (!o.chkAcessoDiario)
            if (auto m = ChecaPeriodo(o.dtpDataInicioAcesso, o.dtpDataFimAcesso))
                return Recusa{QStringLiteral("dtpDataFimAcesso"), *m};
    }
    if (modo.codigo == '7') {
        if (auto m = ChecaPeriodo(o.dtpDiaPresencaInicial, o.dtpDiaPresencaFinal))
            return Recusa{QStringLiteral("dtpDiaPresencaFinal"), *m};
        // Event 0 is no payroll event: posting it would file the count under nothing.
        if (EventoPresenca(o.lstEventoPresenca) <= 0)
            return Recusa{QStringLiteral("lstEventoPresenca"),
                          QStringLiteral("Informe o código do Evento para Gerar a Referência !")};
    }
    if (auto r = ChecaLayoutFolha(modo, o))
        return r;
    // Asked only of modes with an output stage. Mode "3" also writes a file, but its row has
    // `relatorio` false, so an empty txtArquivo does not stop it here.
    if (modo.relatorio && o.optSaidaArquivo && text::trimBlanks(o.txtArquivo).isEmpty())
        return Recusa{QStringLiteral("txtArquivo"),
                      QStringLiteral("Foi selecionado a saída para Arquivo, porém não foi "
                                     "definido o arquivo a gravar !")};
    return std::nullopt;
}

// Control names, not values. Both the general and the per-part boxes for lateness and overtime are
// listed, whereas SelecaoDoConsole copies only the per-part ones. The list is built once and the
// reference stays valid.
const QStringList& FiltrosOrdinarios() {
    static const QStringList l = {
        QStringLiteral("chkFaltas"),         QStringLiteral("chkAtrasos"),
        QStringLiteral("chkAtrasosEnt"),     QStringLiteral("chkAtrasosInt"),
        QStringLiteral("chkAtrasosSai"),     QStringLiteral("chkDSR"),
        QStringLiteral("chkHorarioNormal"),  QStringLiteral("chkHorasExtras"),
        QStringLiteral("chkHorasExtrasEnt"), QStringLiteral("chkHorasExtrasInt"),
        QStringLiteral("chkHorasExtrasSai"), QStringLiteral("chkAdicionalNoturno")};
    return l;
}

// The same eight checks that SelecaoDoConsole copies one by one; a new check needs its name here
// and its assignment there.
const QStringList& ChecagensLegais() {
    static const QStringList l = {
        QStringLiteral("chk2he"),           QStringLiteral("chk11horas"),
        QStringLiteral("chk7dias"),         QStringLiteral("chk3domingos"),
        QStringLiteral("chkMais7HorasDomingo"), QStringLiteral("chkMenosIntervalo"),
        QStringLiteral("chk2HorasIntervalo"),   QStringLiteral("chk6HorasCorridas")};
    return l;
}

int ValorInicial(const QString& texto) {
    return InteiroInicial(texto, Brancos::Iniciais);
}

listagens::OpcoesSelecao SelecaoDoConsole(const OpcoesRunConsole& o, char modo) {
    using R = listagens::OpcoesSelecao::Restricao;
    listagens::OpcoesSelecao s;
    s.modo = modo;
    // "All" wins if both options are set, and neither set means active employees only. Other modes
    // keep the restriction OpcoesSelecao starts with.
    if (modo == '2' || modo == '6')
        s.restricao = o.optImpTodos ? R::Todos : o.optImpDesligados ? R::Afastados : R::Ativos;
    // Mode "6" leaves here with its restriction alone: the filter boxes belong to mode "2", and
    // values left in them must not narrow another run.
    if (modo != '2')
        return s;
    s.chkFaltas = o.chkFaltas;
    s.chkAtrasosEnt = o.chkAtrasosEnt;
    s.chkAtrasosInt = o.chkAtrasosInt;
    s.chkAtrasosSai = o.chkAtrasosSai;
    s.chkDSR = o.chkDSR;
    s.chkHorarioNormal = o.chkHorarioNormal;
    s.chkHorasExtrasEnt = o.chkHorasExtrasEnt;
    s.chkHorasExtrasInt = o.chkHorasExtrasInt;
    s.chkHorasExtrasSai = o.chkHorasExtrasSai;
    s.chkAdicionalNoturno = o.chkAdicionalNoturno;
    s.chkHorasCompensadas = o.chkHorasCompensadas;
    s.chk2he = o.chk2he;
    s.chk11horas = o.chk11horas;
    s.chk7dias = o.chk7dias;
    s.chk3domingos = o.chk3domingos;
    s.chkMais7HorasDomingo = o.chkMais7HorasDomingo;
    s.chkMenosIntervalo = o.chkMenosIntervalo;
    s.chk2HorasIntervalo = o.chk2HorasIntervalo;
    s.chk6HorasCorridas = o.chk6HorasCorridas;
    s.txtMinutosMenos = ValorInicial(o.txtMinutosMenos);
    s.lstAbono = ValorInicial(o.lstAbono.left(4));
    s.chkComJustificativa = o.chkComJustificativa;
    s.chkSemJustificativa = o.chkSemJustificativa;
    // The destination's size drives the loop, so the window's options must hold at least as many
    // entries.
    for (std::size_t i = 0; i < s.txtExcetoJust.size(); ++i)
        s.txtExcetoJust[i] = ValorInicial(o.txtExcetoJust[i]);
    return s;
}

// Adds one item to a text with one structure per line. "A" and "B" give "A", a CR LF, then "B";
// the first item gets no separator, so the text never starts with an empty line. A blank item
// changes nothing, and a repeated one is added again.
QString IncluiEstrutura(const QString& selecionadas, const QString& item) {
    if (text::trimBlanks(item).isEmpty())
        return selecionadas;
    QString r = selecionadas;
    if (!text::trimBlanks(r).isEmpty())
        r += QStringLiteral("\r\n");
    return r + item;
}

} // namespace console
