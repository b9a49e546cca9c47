<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ro_RO">
<context>
    <name>tuner::LoadTableModel</name>
    <message>
        <source>fara</source>
        <translation>none</translation>
    </message>
    <message>
        <source>alta</source>
        <translation>other</translation>
    </message>
    <message>
        <source>Impedanta la bornele de antena ale acordorului, dupa linie</source>
        <translation>Impedance at the tuner&apos;s antenna terminals, after the line</translation>
    </message>
    <message>
        <source>Capatul domeniului care opreste cautarea, cand nu exista adaptare</source>
        <translation>The range bound that stops the search when there is no match</translation>
    </message>
    <message>
        <source>Randamentul acordorului, cu efectul pelicular</source>
        <translation>Tuner efficiency, with the skin effect</translation>
    </message>
    <message>
        <source>Puterea pierduta in bobinele acordorului, la puterea aleasa</source>
        <translation>Power lost in the tuner&apos;s coils at the chosen power</translation>
    </message>
    <message>
        <source>Pierderile liniei cu dezadaptarea: puterea intrata in linie fata de cea ajunsa la antena</source>
        <translation>Line loss with the mismatch: power into the line against power reaching the antenna</translation>
    </message>
    <message>
        <source>Piesele peste valorile nominale alese</source>
        <translation>Parts above the chosen ratings</translation>
    </message>
    <message>
        <source>I L%1 (A)</source>
        <translation>I L%1 (A)</translation>
    </message>
    <message>
        <source>P L%1 (W)</source>
        <translation>P L%1 (W)</translation>
    </message>
    <message>
        <source>Nume</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>f (MHz)</source>
        <translation>f (MHz)</translation>
    </message>
    <message>
        <source>R antena (ohm)</source>
        <translation>R antenna (ohm)</translation>
    </message>
    <message>
        <source>X antena (ohm)</source>
        <translation>X antenna (ohm)</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Lungime (m)</source>
        <translation>Length (m)</translation>
    </message>
    <message>
        <source>Z0 (ohm)</source>
        <translation>Z0 (ohm)</translation>
    </message>
    <message>
        <source>Factor de viteza</source>
        <translation>Velocity factor</translation>
    </message>
    <message>
        <source>k1 (dB/100 m)</source>
        <translation>k1 (dB/100 m)</translation>
    </message>
    <message>
        <source>k2 (dB/100 m)</source>
        <translation>k2 (dB/100 m)</translation>
    </message>
    <message>
        <source>R acordor (ohm)</source>
        <translation>R tuner (ohm)</translation>
    </message>
    <message>
        <source>X acordor (ohm)</source>
        <translation>X tuner (ohm)</translation>
    </message>
    <message>
        <source>Adaptat</source>
        <translation>Matched</translation>
    </message>
    <message>
        <source>C1 (pF)</source>
        <translation>C1 (pF)</translation>
    </message>
    <message>
        <source>C2=C3 (pF)</source>
        <translation>C2=C3 (pF)</translation>
    </message>
    <message>
        <source>SWR</source>
        <translation>SWR</translation>
    </message>
    <message>
        <source>Limita</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Randament (%)</source>
        <translation>Efficiency (%)</translation>
    </message>
    <message>
        <source>Pierderi acordor (W)</source>
        <translation>Tuner loss (W)</translation>
    </message>
    <message>
        <source>Pierderi linie (dB)</source>
        <translation>Line loss (dB)</translation>
    </message>
    <message>
        <source>Pierderi linie (W)</source>
        <translation>Line loss (W)</translation>
    </message>
    <message>
        <source>Uvarf C1 (V)</source>
        <translation>Vpeak C1 (V)</translation>
    </message>
    <message>
        <source>Uvarf C2 (V)</source>
        <translation>Vpeak C2 (V)</translation>
    </message>
    <message>
        <source>Uvarf C3 (V)</source>
        <translation>Vpeak C3 (V)</translation>
    </message>
    <message>
        <source>Peste nominal</source>
        <translation>Over rating</translation>
    </message>
    <message>
        <source>Eroare</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>C1 min</source>
        <translation>C1 min</translation>
    </message>
    <message>
        <source>C1 max</source>
        <translation>C1 max</translation>
    </message>
    <message>
        <source>C2 min</source>
        <translation>C2 min</translation>
    </message>
    <message>
        <source>C2 max</source>
        <translation>C2 max</translation>
    </message>
    <message>
        <source>Frecventa trebuie sa fie peste zero, R si X finite</source>
        <translation>The frequency must be above zero, R and X finite</translation>
    </message>
    <message>
        <source>Linie: Z0 peste zero, factor de viteza intre 0 si 1, lungime si pierderi nenegative</source>
        <translation>Line: Z0 above zero, velocity factor between 0 and 1, length and losses not negative</translation>
    </message>
    <message>
        <source>Linia face impedanta la acordor infinita</source>
        <translation>The line makes the impedance at the tuner infinite</translation>
    </message>
    <message>
        <source>Nicio setare a condensatoarelor nu se poate rezolva</source>
        <translation>No capacitor setting can be solved</translation>
    </message>
    <message>
        <source>da</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nu</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Se recalculeaza</source>
        <translation>Being recalculated</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nu este un numar</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>Frecventa trebuie sa fie peste zero</source>
        <translation>The frequency must be above zero</translation>
    </message>
    <message>
        <source>Lungimea nu poate fi negativa</source>
        <translation>The length cannot be negative</translation>
    </message>
    <message>
        <source>Z0 trebuie sa fie peste zero</source>
        <translation>Z0 must be above zero</translation>
    </message>
    <message>
        <source>Factorul de viteza este intre 0 si 1</source>
        <translation>The velocity factor lies between 0 and 1</translation>
    </message>
    <message>
        <source>Pierderile nu pot fi negative</source>
        <translation>Losses cannot be negative</translation>
    </message>
</context>
<context>
    <name>tuner::SwrChart</name>
    <message>
        <source>nu</source>
        <translation>no</translation>
    </message>
    <message>
        <source> kHz (%1 .. %2 MHz)</source>
        <translation> kHz (%1 .. %2 MHz)</translation>
    </message>
    <message>
        <source>Alegeti un rand cu cifre</source>
        <translation>Choose a row with figures</translation>
    </message>
    <message>
        <source>Curba nu se poate calcula pentru acest rand</source>
        <translation>The curve cannot be computed for this row</translation>
    </message>
    <message>
        <source>Banda SWR &lt;= 1.5: %1;  SWR &lt;= 2: %2</source>
        <translation>Bandwidth SWR &lt;= 1.5: %1;  SWR &lt;= 2: %2</translation>
    </message>
    <message>
        <source>f = %1 MHz   SWR = %2</source>
        <translation>f = %1 MHz   SWR = %2</translation>
    </message>
    <message>
        <source>f (MHz)</source>
        <translation>f (MHz)</translation>
    </message>
    <message>
        <source>SWR</source>
        <translation>SWR</translation>
    </message>
    <message>
        <source>C1, C2 la adaptare; impedanta antenei tinuta constanta, prin linie</source>
        <translation>C1, C2 at the match; antenna impedance held constant, through the line</translation>
    </message>
    <message>
        <source>C1, C2 la adaptare; impedanta antenei tinuta constanta</source>
        <translation>C1, C2 at the match; antenna impedance held constant</translation>
    </message>
</context>
<context>
    <name>tuner::WorkbenchWindow</name>
    <message>
        <source>linia %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>, valoarea %1</source>
        <translation>, value %1</translation>
    </message>
    <message>
        <source>textul are peste 16 MiB</source>
        <translation>the text is larger than 16 MiB</translation>
    </message>
    <message>
        <source>mai mult de %1 randuri</source>
        <translation>more than %1 rows</translation>
    </message>
    <message>
        <source>nu contine niciun rand de date</source>
        <translation>holds no data row</translation>
    </message>
    <message>
        <source>alt numar de valori decat se asteapta:</source>
        <translation>not the expected number of values:</translation>
    </message>
    <message>
        <source>nu este un numar:</source>
        <translation>not a number:</translation>
    </message>
    <message>
        <source>valoare care nu este finita:</source>
        <translation>a value that is not finite:</translation>
    </message>
    <message>
        <source>frecventa trebuie sa fie peste zero:</source>
        <translation>the frequency must be above zero:</translation>
    </message>
    <message>
        <source>antetul nu numeste coloanele de frecventa, R si X:</source>
        <translation>the header names no frequency, R and X columns:</translation>
    </message>
    <message>
        <source>optiune necunoscuta:</source>
        <translation>unknown option:</translation>
    </message>
    <message>
        <source>nu sunt date S, Z sau Y ale unui singur port:</source>
        <translation>not one-port S, Z or Y data:</translation>
    </message>
    <message>
        <source>cuvant cheie necunoscut:</source>
        <translation>unknown keyword:</translation>
    </message>
    <message>
        <source>Analiza pe benzi</source>
        <translation>Band analysis</translation>
    </message>
    <message>
        <source>Adauga</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Duplica</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Sterge</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Sus</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Jos</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Lipeste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Randuri dintr-un tabel: nume, f (MHz), R, X separate prin Tab</source>
        <translation>Rows from a spreadsheet: name, f (MHz), R, X separated by tabs</translation>
    </message>
    <message>
        <source>Importa...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>CSV de la un analizor de antena sau fisier Touchstone .s1p</source>
        <translation>An antenna analyzer&apos;s CSV or a Touchstone .s1p file</translation>
    </message>
    <message>
        <source>Copiaza TSV</source>
        <translation>Copy TSV</translation>
    </message>
    <message>
        <source>Exporta CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Aplica</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Frecventa randului si impedanta la acordor in fereastra principala, apoi calculul acolo</source>
        <translation>The row&apos;s frequency and impedance at the tuner into the main window, then the calculation there</translation>
    </message>
    <message>
        <source>Putere:</source>
        <translation>Power:</translation>
    </message>
    <message>
        <source> W</source>
        <translation> W</translation>
    </message>
    <message>
        <source>Uvarf C1 max:</source>
        <translation>Vpeak C1 max:</translation>
    </message>
    <message>
        <source> V</source>
        <translation> V</translation>
    </message>
    <message>
        <source>Uvarf C2=C3 max:</source>
        <translation>Vpeak C2=C3 max:</translation>
    </message>
    <message>
        <source>I bobine max:</source>
        <translation>Coil I max:</translation>
    </message>
    <message>
        <source> A</source>
        <translation> A</translation>
    </message>
    <message>
        <source>Intrarile ferestrei principale nu se pot citi: %1</source>
        <translation>The main window&apos;s entries cannot be read: %1</translation>
    </message>
    <message>
        <source>Actualizat: %1 randuri</source>
        <translation>Up to date: %1 rows</translation>
    </message>
    <message>
        <source>Recalculare: 0 din %1</source>
        <translation>Recalculating: 0 of %1</translation>
    </message>
    <message>
        <source>Recalculare: %1 din %2</source>
        <translation>Recalculating: %1 of %2</translation>
    </message>
    <message>
        <source>Alegeti un rand</source>
        <translation>Choose a row</translation>
    </message>
    <message>
        <source>Randul nu are cifre</source>
        <translation>The row has no figures</translation>
    </message>
    <message>
        <source>Sarcina %1</source>
        <translation>Load %1</translation>
    </message>
    <message>
        <source>Lipire</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Textul lipit: %1</source>
        <translation>Pasted text: %1</translation>
    </message>
    <message>
        <source>Lipite: %1 randuri</source>
        <translation>Pasted: %1 rows</translation>
    </message>
    <message>
        <source>Importa sarcini</source>
        <translation>Import loads</translation>
    </message>
    <message>
        <source>Analizor sau Touchstone (*.csv *.txt *.s1p);;Toate fisierele (*)</source>
        <translation>Analyzer or Touchstone (*.csv *.txt *.s1p);;All files (*)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>%1: fisierul are peste 16 MiB</source>
        <translation>%1: the file is larger than 16 MiB</translation>
    </message>
    <message>
        <source>%1: nu se poate citi (%2)</source>
        <translation>%1: cannot be read (%2)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Importate din %1: %2 randuri</source>
        <translation>Imported from %1: %2 rows</translation>
    </message>
    <message>
        <source>Tabelul a fost copiat</source>
        <translation>The table was copied</translation>
    </message>
    <message>
        <source>Exporta CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>%1: nu se poate scrie (%2)</source>
        <translation>%1: cannot be written (%2)</translation>
    </message>
    <message>
        <source>Exportat in %1</source>
        <translation>Exported to %1</translation>
    </message>
    <message>
        <source>Randul nu are o impedanta la acordor</source>
        <translation>The row has no impedance at the tuner</translation>
    </message>
    <message>
        <source>Aplicat in fereastra principala: %1</source>
        <translation>Applied in the main window: %1</translation>
    </message>
    <message>
        <source>Constantele liniilor</source>
        <translation>Line constants</translation>
    </message>
    <message>
        <source>Arata Z0, factorul de viteza, k1 si k2 ale fiecarei linii</source>
        <translation>Shows each line's Z0, velocity factor, k1 and k2</translation>
    </message>
</context>
</TS>
