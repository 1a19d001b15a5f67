/*
 * Supplies the German notice as a list of lines already broken to length, which the window copies
 * into its memo one by one while it is being built.
 */
#include "NoticeText.h"

using namespace Qt::StringLiterals;

const QStringList &NoticeText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls build nothing. Each entry becomes one line of the memo: long sentences
    // are broken by hand over several entries, entries holding a space or nothing make the blank
    // lines, and the leading spaces of the first entry push the heading towards the middle.
    static const QStringList lines {
        u"                       ACHTUNG! ERST LESEN!"_s,
        u" "_s,
        u" "_s,
        u" "_s,
        u" "_s,
        u"FREEWARE WIRD VON EINEM ZUM ANDEREN WEITER "_s,
        u"GEGEBEN UND KANN DESHALB COMPUTERVIREN "_s,
        u"ENTHALTEN. UNTERSUCHT DAS PROGRAMM ALSO AUF "_s,
        u"JEDEN FALL ZUERST MIT EINEM ANTIVIRENPROGRAMM!"_s,
        u"MIT OK KLICKT IHR DIESES FELD WEG. IHR KÖNNT "_s,
        u"DANN MIT \"... UND TSCHÜSS!\" AUS DEM PROGRAMM "_s,
        u"AUSSTEIGEN UND EINEN VIRENCHECK MACHEN ODER "_s,
        u"NICHT AUSSTEIGEN UND DAS PROGRAMM BENUTZEN."_s,
        u""_s,
        u"SO WIRD'S GEMACHT:"_s,
        u"MIT DEN KNÖPFEN OBEN LINKS AUSWÄHLEN, OB +, -, "_s,
        u"x, : ODER ALLES DURCHEINANDER."_s,
        u"UM EINE AUFGABE GESTELLT ZU BEKOMMEN, EINFACH "_s,
        u"AUF \"NEUE AUFGABE\" KLICKEN. DANN DAHINTER DAS "_s,
        u"ERGEBNIS EINGEBEN."_s,
        u"UM ZU SEHEN OB DAS ANGESAGTE ERGEBNIS RICHTIG "_s,
        u"IST, AUF \"RICHTIG ?\" KLICKEN."_s,
        u"UM AUCH GRÖSSERE AUFGABEN BEKOMMEN ZU KÖNNEN, "_s,
        u"KANN MAN GRÖSSERE ZAHLEN IN DIE FELDER UNTER "_s,
        u"DER AUFGABE EINGEBEN.  FÜR + - AUFGABEN KANN MAN "_s,
        u"ANDERE HÖCHSTZAHLEN EINGEBEN ALS FÜR x : "_s,
        u"AUFGABEN, WEIL x : AUFGABEN MIT HÖHEREN ZAHLEN "_s,
        u"MEIST SCHWIERIGER SIND ALS + - AUFGABEN."_s,
        u"VIEL SPASS BEIM RECHNEN!"_s,
        u"UND JA NICHT SCHUMMELN!"_s,
    };
    return lines;
}
