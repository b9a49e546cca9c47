<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ro_RO">
<context>
    <name>Analysis</name>
    <message>
        <source>geometria</source>
        <translation>the geometry</translation>
    </message>
    <message>
        <source>inductantele proprii</source>
        <translation>the self-inductances</translation>
    </message>
    <message>
        <source>inductantele mutuale</source>
        <translation>the mutual inductances</translation>
    </message>
    <message>
        <source>punctul de lucru</source>
        <translation>the operating point</translation>
    </message>
    <message>
        <source>rezistentele bobinelor</source>
        <translation>the winding resistances</translation>
    </message>
    <message>
        <source>baleiajul condensatoarelor</source>
        <translation>the sweep of the capacitors</translation>
    </message>
    <message>
        <source>adaptarea</source>
        <translation>the matching</translation>
    </message>
    <message>
        <source>analiza</source>
        <translation>the analysis</translation>
    </message>
    <message>
        <source>o eroare de calcul</source>
        <translation>an error of calculation</translation>
    </message>
    <message>
        <source>o impartire la zero</source>
        <translation>a division by zero</translation>
    </message>
    <message>
        <source>o depasire a domeniului numerelor</source>
        <translation>an overflow</translation>
    </message>
    <message>
        <source>o operatie invalida</source>
        <translation>an invalid operation</translation>
    </message>
    <message>
        <source>%1 da %2</source>
        <translation>%1 gives %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>FISIER.tuner</source>
        <translation>FILE.tuner</translation>
    </message>
    <message>
        <source>Afiseaza optiunile si iese.</source>
        <translation>Shows the options and exits.</translation>
    </message>
    <message>
        <source>Afiseaza versiunea programului si iese.</source>
        <translation>Shows the program&apos;s version and exits.</translation>
    </message>
    <message>
        <source>Tipareste tabelul sarcinilor proiectului (CSV) si iese.</source>
        <translation>Prints the table of the design&apos;s loads (CSV) and exits.</translation>
    </message>
    <message>
        <source>Tipareste harta impedantelor adaptabile ale proiectului (CSV) si iese.</source>
        <translation>Prints the map of the impedances the design can match (CSV) and exits.</translation>
    </message>
    <message>
        <source>Cauta infasurarea si prizele comutatorului de benzi care adapteaza cele mai multe antene ale proiectului; tipareste proiectele (CSV) si iese.</source>
        <translation>Searches the winding and the band switch taps that match the most antennas of the design; prints the designs (CSV) and exits.</translation>
    </message>
    <message>
        <source>Cu --coverage: frecventa hartii in MHz (implicit cea a proiectului).</source>
        <translation>With --coverage: the map&apos;s frequency in MHz (the design&apos;s by default).</translation>
    </message>
    <message>
        <source>Cu --table, --coverage sau --optimize: SWR-ul pana la care o sarcina conteaza adaptata, de la 1.01 la 3 (implicit cel al proiectului, altfel 1.5).</source>
        <translation>With --table, --coverage or --optimize: the SWR up to which a load counts as matched, from 1.01 to 3 (by default the design&apos;s, else 1.5).</translation>
    </message>
    <message>
        <source>Cu --optimize: scrie primul proiect gasit in acest fisier.</source>
        <translation>With --optimize: writes the first design found to this file.</translation>
    </message>
    <message>
        <source>Utilizare: %1 [optiuni] [%2]</source>
        <translation>Usage: %1 [options] [%2]</translation>
    </message>
    <message>
        <source>Calculator pentru un tuner de antena HF.</source>
        <translation>Calculator for an HF antenna tuner.</translation>
    </message>
    <message>
        <source>Optiuni:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Argumente:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>Proiectul deschis in fereastra.</source>
        <translation>The design to open in the window.</translation>
    </message>
    <message>
        <source>%1: optiune necunoscuta (tuner --help le arata pe toate)</source>
        <translation>%1: unknown option (tuner --help shows them all)</translation>
    </message>
    <message>
        <source>%1 nu ia nicio valoare</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>--%1 se da o singura data</source>
        <translation>--%1 may be given only once</translation>
    </message>
    <message>
        <source>--%1 si --%2 nu merg impreuna: alegeti una dintre ele</source>
        <translation>--%1 and --%2 do not go together: choose one of them</translation>
    </message>
    <message>
        <source>--frequency merge doar cu --coverage</source>
        <translation>--frequency goes only with --coverage</translation>
    </message>
    <message>
        <source>--swr-target merge doar cu --table, --coverage sau --optimize</source>
        <translation>--swr-target goes only with --table, --coverage or --optimize</translation>
    </message>
    <message>
        <source>--write merge doar cu --optimize</source>
        <translation>--write goes only with --optimize</translation>
    </message>
    <message>
        <source>--%1 nu ia si un fisier de deschis</source>
        <translation>--%1 takes no file to open as well</translation>
    </message>
    <message>
        <source>un singur fisier de proiect, nu %1</source>
        <translation>one design file only, not %1</translation>
    </message>
    <message>
        <source>--swr-target %1: un SWR de la %2 la %3</source>
        <translation>--swr-target %1: an SWR from %2 to %3</translation>
    </message>
    <message>
        <source>%1: tabelul nu a putut fi scris</source>
        <translation>%1: the table could not be written</translation>
    </message>
    <message>
        <source>--frequency %1: nu este un numar de MHz</source>
        <translation>--frequency %1: not a number of MHz</translation>
    </message>
    <message>
        <source>cautarea a fost oprita</source>
        <translation>the search was stopped</translation>
    </message>
    <message>
        <source>%1: proiectele nu sunt frontul exact: %2 infasurari ale bobinelor cu priza au peste %3 pozitii utile ale comutatorului; pentru ele s-au incercat doar cea mai buna eficienta, cea mai mica tensiune si cele mai putine pozitii</source>
        <translation>%1: the designs are not the exact front: %2 windings of the tapped coils have more than %3 useful switch positions; for them only the best efficiency, the lowest voltage and the fewest positions were tried</translation>
    </message>
    <message>
        <source>%1: proiectele nu au putut fi scrise</source>
        <translation>%1: the designs could not be written</translation>
    </message>
    <message>
        <source>%1: niciun proiect de scris in %2: nicio antena nu poate fi adaptata</source>
        <translation>%1: no design to write to %2: no antenna can be matched</translation>
    </message>
    <message>
        <source>dupa --%1 lipseste &lt;%2&gt;</source>
        <translation>&lt;%2&gt; is missing after --%1</translation>
    </message>
    <message>
        <source>--write -: iesirea standard primeste deja tabelul proiectelor; dati numele unui fisier (./- pentru un fisier numit -)</source>
        <translation>--write -: standard output already carries the table of designs; give the name of a file (./- for a file named -)</translation>
    </message>
</context>
<context>
    <name>Coverage</name>
    <message>
        <source>frecventa de %1 MHz nu este intre %2 si %3 MHz</source>
        <translation>the frequency of %1 MHz is not between %2 and %3 MHz</translation>
    </message>
    <message>
        <source>proiectul nu poate fi calculat la %1 MHz: %2</source>
        <translation>the design cannot be computed at %1 MHz: %2</translation>
    </message>
    <message>
        <source>harta nu a putut fi calculata</source>
        <translation>the map could not be computed</translation>
    </message>
    <message>
        <source>harta nu a putut fi scrisa</source>
        <translation>the map could not be written</translation>
    </message>
</context>
<context>
    <name>DesignMessages</name>
    <message>
        <source>un numar</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>un numar intreg de la 1 (versiunea formatului)</source>
        <translation>a whole number from 1 (the format&apos;s version)</translation>
    </message>
    <message>
        <source>un text intre ghilimele</source>
        <translation>a text in quotes</translation>
    </message>
    <message>
        <source>un obiect ({...})</source>
        <translation>an object ({...})</translation>
    </message>
    <message>
        <source>o lista ([...])</source>
        <translation>an array ([...])</translation>
    </message>
    <message>
        <source>o lista de %1 numere</source>
        <translation>an array of %1 numbers</translation>
    </message>
    <message>
        <source>un numar mai mare decat 0</source>
        <translation>a number greater than 0</translation>
    </message>
    <message>
        <source>alta valoare</source>
        <translation>another value</translation>
    </message>
    <message>
        <source>Fisierul %1 nu poate fi citit (%2).</source>
        <translation>The file %1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>Fisierul %1 nu este JSON valid: linia %2, coloana %3 (%4).</source>
        <translation>The file %1 is not valid JSON: line %2, column %3 (%4).</translation>
    </message>
    <message>
        <source>Fisierul %1 nu este un proiect de tuner: nu contine un obiect JSON ({...}).</source>
        <translation>The file %1 is not a tuner design: it holds no JSON object ({...}).</translation>
    </message>
    <message>
        <source>Fisierul %1: lipseste cheia &quot;%2&quot;.</source>
        <translation>The file %1: the key &quot;%2&quot; is missing.</translation>
    </message>
    <message>
        <source>Fisierul %1: &quot;%2&quot; trebuie sa fie %3.</source>
        <translation>The file %1: &quot;%2&quot; must be %3.</translation>
    </message>
    <message>
        <source>Fisierul %1: &quot;%2&quot; trebuie sa fie %3, nu %4 valori.</source>
        <translation>The file %1: &quot;%2&quot; must be %3, not %4 values.</translation>
    </message>
    <message>
        <source>Fisierul %1, linia %2, coloana %3: numarul %4 depaseste domeniul numerelor.</source>
        <translation>The file %1, line %2, column %3: the number %4 is beyond the range of numbers.</translation>
    </message>
    <message>
        <source>Fisierul %1: &quot;%2&quot; nu este un numar finit.</source>
        <translation>The file %1: &quot;%2&quot; is not a finite number.</translation>
    </message>
    <message>
        <source>Fisierul %1 este un proiect de versiunea %2, mai noua decat cea pe care o citeste programul (%3). Este nevoie de o versiune mai noua a programului.</source>
        <translation>The file %1 is a design of version %2, newer than the one this program reads (%3). A newer version of the program is needed.</translation>
    </message>
    <message>
        <source>Proiectul nu poate fi salvat in %1 (%2).</source>
        <translation>The design cannot be saved in %1 (%2).</translation>
    </message>
    <message>
        <source>nu exista fisierul sau dosarul</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>acces interzis</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>este un dosar</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>nu este un fisier obisnuit, ci un canal, un dispozitiv sau un soclu</source>
        <translation>not a regular file, but a pipe, a device or a socket</translation>
    </message>
    <message>
        <source>discul este plin</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>discul poate fi doar citit</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>legaturile simbolice se invart in cerc</source>
        <translation>its symbolic links lead round in a circle</translation>
    </message>
    <message>
        <source>numele este prea lung</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>o parte a caii nu este un dosar</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>eroarea de sistem %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>textul se termina inainte de sfarsitul obiectului</source>
        <translation>the text ends before the object does</translation>
    </message>
    <message>
        <source>semn neasteptat aici:</source>
        <translation>unexpected here:</translation>
    </message>
    <message>
        <source>cuvant necunoscut:</source>
        <translation>unknown word:</translation>
    </message>
    <message>
        <source>numar scris gresit:</source>
        <translation>malformed number:</translation>
    </message>
    <message>
        <source>text intre ghilimele cu un caracter nepermis:</source>
        <translation>a text in quotes with a character JSON forbids:</translation>
    </message>
    <message>
        <source>octeti care nu sunt UTF-8:</source>
        <translation>bytes that are not UTF-8:</translation>
    </message>
    <message>
        <source>un octet NUL</source>
        <translation>a NUL byte</translation>
    </message>
    <message>
        <source>text dupa sfarsitul obiectului:</source>
        <translation>text after the end of the object:</translation>
    </message>
    <message>
        <source>eroare de sintaxa:</source>
        <translation>syntax error:</translation>
    </message>
    <message>
        <source>un numar de la %1 la %2</source>
        <translation>a number from %1 to %2</translation>
    </message>
    <message>
        <source>un numar mai mare decat %1 si cel mult %2</source>
        <translation>a number above %1 and at most %2</translation>
    </message>
    <message>
        <source>Fisierul %1: &quot;loads&quot; are %2 sarcini, mai multe decat cele %3 pe care le poate avea un proiect.</source>
        <translation>The file %1: &quot;loads&quot; holds %2 loads, more than the %3 a design may hold.</translation>
    </message>
    <message>
        <source>Fisierul %1: linia &quot;%2&quot; pierde mai mult de %3 dB la frecventa sarcinii.</source>
        <translation>The file %1: the line &quot;%2&quot; loses more than %3 dB at its load&apos;s frequency.</translation>
    </message>
    <message>
        <source>true sau false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>Fisierul %1 are peste %2 MiB: este prea mare pentru un proiect.</source>
        <translation>The file %1 is larger than %2 MiB: too large for a design file.</translation>
    </message>
    <message>
        <source>Fisierul %1, linia %2: cheia &quot;%3&quot; apare a doua oara.</source>
        <translation>The file %1, line %2: the key &quot;%3&quot; is given a second time.</translation>
    </message>
    <message>
        <source>Fisierul %1: &quot;%2&quot; are %3 caractere, mai multe decat cele %4 pe care le poate avea un nume.</source>
        <translation>The file %1: &quot;%2&quot; has %3 characters, more than the %4 a name may have.</translation>
    </message>
</context>
<context>
    <name>DesignSearch</name>
    <message>
        <source>Tabelul nu are niciun rand de proiectat</source>
        <translation>The table has no row to design for</translation>
    </message>
    <message>
        <source>L%1: capetele trebuie sa fie spire intregi sau jumatati, iar &quot;De la&quot; cel mult &quot;Pana la&quot;</source>
        <translation>L%1: the bounds must be whole or half turns, and &quot;From&quot; at most &quot;To&quot;</translation>
    </message>
    <message>
        <source>L%1: pasul trebuie sa fie 1 sau 0.5 spire</source>
        <translation>L%1: the step must be 1 or 0.5 turns</translation>
    </message>
    <message>
        <source>L%1: domeniul coboara sub o jumatate de spira</source>
        <translation>L%1: the range reaches below half a turn</translation>
    </message>
    <message>
        <source>L%1: spirele variaza, dar spirele sau lungimea din fereastra principala nu dau pasul infasurarii</source>
        <translation>L%1: the turns vary, but the main window&apos;s turns or length give no winding pitch</translation>
    </message>
    <message>
        <source>Prea multe pozitii ale comutatorului pe rand: %1 (cel mult %2); comutati mai putine bobine sau ingustati domeniile lor</source>
        <translation>Too many switch positions per row: %1 (at most %2); tap fewer coils or narrow their ranges</translation>
    </message>
    <message>
        <source>Cautarea este prea mare: %1 decizii (cel mult %2); ingustati domeniile</source>
        <translation>The search is too large: %1 decisions (at most %2); narrow the ranges</translation>
    </message>
    <message>
        <source>Varianta de condensatoare %1: un capat nu este finit sau nu este peste zero</source>
        <translation>Capacitor choice %1: a bound is not finite or not above zero</translation>
    </message>
    <message>
        <source>Marja domeniului condensatoarelor: de la 0 la %1 %</source>
        <translation>The capacitors&apos; range margin: from 0 to %1 %</translation>
    </message>
</context>
<context>
    <name>LoadRows</name>
    <message>
        <source>Frecventa trebuie sa fie peste zero, R si X finite</source>
        <translation>The frequency must be above zero, R and X finite</translation>
    </message>
    <message>
        <source>Pozitia comutatorului (Spire comutate) are mai multe spire decat infasurarea</source>
        <translation>The switch position (switched turns) has more turns than the winding</translation>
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
        <source>Analiza se opreste: %1</source>
        <translation>The analysis stops: %1</translation>
    </message>
</context>
<context>
    <name>LoadTable</name>
    <message>
        <source>toata infasurarea, fara priza</source>
        <translation>whole winding, no tap</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Calculator pentru tunerul de antena</source>
        <translation>Antenna Tuner Calculator</translation>
    </message>
</context>
<context>
    <name>tuner::CoveragePane</name>
    <message>
        <source>Frecventa %1 MHz nu este valida: harta cere o frecventa peste 0.</source>
        <translation>The frequency %1 MHz is not valid: the map needs a frequency above 0.</translation>
    </message>
    <message>
        <source>Se calculeaza harta la %1 MHz...</source>
        <translation>Computing the map at %1 MHz...</translation>
    </message>
    <message>
        <source>Harta la %1 MHz: %p %</source>
        <translation>Map at %1 MHz: %p%</translation>
    </message>
    <message>
        <source>Harta nu poate fi calculata la %1 MHz: proiectul nu se poate analiza (%2): %3</source>
        <translation>The map cannot be computed at %1 MHz: the design cannot be analysed (%2): %3</translation>
    </message>
    <message>
        <source>Harta nu poate fi calculata la %1 MHz.</source>
        <translation>The map cannot be computed at %1 MHz.</translation>
    </message>
    <message>
        <source>Sarcini adaptabile la %1 MHz (SWR cel mult %4 in domeniile condensatoarelor): %2 din %3 puncte ale diagramei</source>
        <translation>Matchable loads at %1 MHz (SWR at most %4 within the capacitor ranges): %2 of %3 points of the chart</translation>
    </message>
</context>
<context>
    <name>tuner::DesignFiles</name>
    <message>
        <source>Proiecte de tuner (*.tuner);;Toate fisierele (*)</source>
        <translation>Tuner designs (*.tuner);;All files (*)</translation>
    </message>
    <message>
        <source>Deschide proiect</source>
        <translation>Open design</translation>
    </message>
    <message>
        <source>Salveaza proiectul</source>
        <translation>Save design</translation>
    </message>
    <message>
        <source>Salvati modificarile?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>Proiectul %1 a fost modificat.</source>
        <translation>The design %1 has been modified.</translation>
    </message>
    <message>
        <source>Salveaza</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Nu salva</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Anuleaza</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Deschide proiect...</source>
        <translation>Open design...</translation>
    </message>
    <message>
        <source>Salveaza proiectul ca...</source>
        <translation>Save design as...</translation>
    </message>
    <message>
        <source>Ghidul utilizatorului</source>
        <translation>User&apos;s guide</translation>
    </message>
    <message>
        <source>Proiectul nu poate fi salvat: %1</source>
        <translation>The design cannot be saved: %1</translation>
    </message>
    <message>
        <source>Ghidul utilizatorului nu a fost gasit (user-guide.md).</source>
        <translation>The user&apos;s guide was not found (user-guide.md).</translation>
    </message>
    <message>
        <source>Analiza pe benzi are modificari nesalvate.</source>
        <translation>The band analysis has unsaved changes.</translation>
    </message>
    <message>
        <source>Ghidul utilizatorului - %1</source>
        <translation>User&apos;s guide - %1</translation>
    </message>
    <message>
        <source>Cauta in ghid (Enter: urmatorul, Shift+Enter: anteriorul)</source>
        <translation>Find in the guide (Enter: next, Shift+Enter: previous)</translation>
    </message>
</context>
<context>
    <name>tuner::DesignFrontChart</name>
    <message>
        <source>Niciun proiect de aratat</source>
        <translation>No design to show</translation>
    </message>
    <message>
        <source>Tensiunea de varf cea mai mare (V)</source>
        <translation>Highest peak voltage (V)</translation>
    </message>
    <message>
        <source>Randamentul cel mai slab (%)</source>
        <translation>Worst efficiency (%)</translation>
    </message>
    <message>
        <source>proiectul curent</source>
        <translation>current design</translation>
    </message>
    <message>
        <source>proiectul curent, peste limite: %1</source>
        <translation>current design, over its ratings: %1</translation>
    </message>
</context>
<context>
    <name>tuner::DesignSearchPane</name>
    <message>
        <source>Bobina</source>
        <translation>Coil</translation>
    </message>
    <message>
        <source>De la</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Pana la</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Pas</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Comutat</source>
        <translation>Tapped</translation>
    </message>
    <message>
        <source>Comutatorul de benzi ia prize pe aceasta bobina, pe fiecare rand</source>
        <translation>The band switch taps this coil, per row</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cauta bobinajul si prizele care adapteaza cele mai multe antene</source>
        <translation>Searches the winding and the taps that match the most antennas</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Aplica</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Bobinajul proiectului ales in fereastra principala si prizele lui in randuri</source>
        <translation>The chosen design&apos;s winding into the main window and its taps into the rows</translation>
    </message>
    <message>
        <source>Loc</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Spire n1..n5</source>
        <translation>Turns n1..n5</translation>
    </message>
    <message>
        <source>Antene adaptate</source>
        <translation>Antennas matched</translation>
    </message>
    <message>
        <source>Randament minim (%)</source>
        <translation>Worst efficiency (%)</translation>
    </message>
    <message>
        <source>Uvarf max (V)</source>
        <translation>Vpeak max (V)</translation>
    </message>
    <message>
        <source>Pozitii comutator</source>
        <translation>Switch positions</translation>
    </message>
    <message>
        <source>Nume</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Spire comutate</source>
        <translation>Switch turns</translation>
    </message>
    <message>
        <source>Adaptat</source>
        <translation>Matched</translation>
    </message>
    <message>
        <source>SWR</source>
        <translation>SWR</translation>
    </message>
    <message>
        <source>Randament (%)</source>
        <translation>Efficiency (%)</translation>
    </message>
    <message>
        <source>Alegeti domeniile spirelor si apasati Start</source>
        <translation>Choose the ranges of turns and press Start</translation>
    </message>
    <message>
        <source>Nu se poate cauta: %1</source>
        <translation>Cannot search: %1</translation>
    </message>
    <message>
        <source>Se cauta...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>Cautarea a fost oprita</source>
        <translation>The search was stopped</translation>
    </message>
    <message>
        <source>Se cauta... cele mai bune proiecte gasite pana acum: %1</source>
        <translation>Searching... best designs found so far: %1</translation>
    </message>
    <message>
        <source>Nu se poate cauta</source>
        <translation>Cannot search</translation>
    </message>
    <message>
        <source>Niciun bobinaj din domenii nu adapteaza vreo antena</source>
        <translation>No winding within the ranges matches any antenna</translation>
    </message>
    <message>
        <source>Gata: %1 proiecte, %2 din %3 antene adaptate</source>
        <translation>Done: %1 designs, %2 of %3 antennas matched</translation>
    </message>
    <message>
        <source>Gata: %1 proiecte, %2 din %3 antene adaptate. Frontul nu este exact: %4 infasurari ale bobinelor cu priza au peste %5 pozitii utile; pentru ele s-au incercat doar cea mai buna eficienta, cea mai mica tensiune si cele mai putine pozitii</source>
        <translation>Done: %1 designs, %2 of %3 antennas matched. The front is not exact: %4 windings of the tapped coils have more than %5 useful positions; for them only the best efficiency, the lowest voltage and the fewest positions were tried</translation>
    </message>
    <message>
        <source>randamentul minim</source>
        <translation>worst efficiency</translation>
    </message>
    <message>
        <source>tensiunea maxima</source>
        <translation>highest voltage</translation>
    </message>
    <message>
        <source>pozitiile comutatorului</source>
        <translation>switch positions</translation>
    </message>
    <message>
        <source>Ordinea proiectelor aratate; linia de comanda pastreaza ordinea dupa randamentul minim</source>
        <translation>The order of the designs shown; the command line keeps the order by worst efficiency</translation>
    </message>
    <message>
        <source>Ordinea:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>%1 din %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>bobinajul</source>
        <translation>the winding</translation>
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
        <source>Limitele puse in analiza pe benzi (tensiunea de varf a lui C1 si C2, curentul bobinelor) sunt limite ale cautarii: nu se propune niciun proiect care le depaseste. Proiectul curent peste limite e aratat cu rosu, cu partea si valoarea.</source>
        <translation>The ratings set in the band analysis (the peak voltage of C1 and C2, the coils&apos; current) are limits of the search: no design over them is offered. The current design over its ratings is shown in red, with the part and its figure.</translation>
    </message>
    <message>
        <source>Cautarea a fost oprita: %1 proiecte gasite pana la oprire, cu cifrele cautarii, neverificate rand cu rand</source>
        <translation>Search stopped: %1 designs found before the stop, with the search&apos;s figures, not checked row by row</translation>
    </message>
    <message>
        <source>%1 (oprit)</source>
        <translation>%1 (stopped)</translation>
    </message>
    <message>
        <source>Gasit inainte de oprirea cautarii; cifrele cautarii, neverificate</source>
        <translation>Found before the search was stopped; the search&apos;s figures, not checked</translation>
    </message>
</context>
<context>
    <name>tuner::DesignSession</name>
    <message>
        <source>Randul nu are o impedanta la acordor</source>
        <translation>The row has no impedance at the tuner</translation>
    </message>
    <message>
        <source>Pozitia comutatorului randului nu se potriveste bobinajului</source>
        <translation>The row&apos;s switch position does not fit the winding</translation>
    </message>
    <message>
        <source>[randul %1: spire %2]</source>
        <translation>[row %1: turns %2]</translation>
    </message>
    <message>
        <source>[randul %1: toata infasurarea]</source>
        <translation>[row %1: whole winding]</translation>
    </message>
</context>
<context>
    <name>tuner::FileSaving</name>
    <message>
        <source>eroare necunoscuta la scriere</source>
        <translation>unknown write error</translation>
    </message>
    <message>
        <source>discul este plin</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>spatiul permis pe disc este depasit</source>
        <translation>the disk quota is exceeded</translation>
    </message>
</context>
<context>
    <name>tuner::FormEntrySource</name>
    <message>
        <source>&quot;%1&quot; nu este un numar: s-a citit %2</source>
        <translation>&quot;%1&quot; is not a number: read as %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nu este un numar: s-a citit %2, fara %3</source>
        <translation>&quot;%1&quot; is not a number: read as %2, without %3</translation>
    </message>
</context>
<context>
    <name>tuner::LinkSuggestionBar</name>
    <message>
        <source>Legatura: niciun rand in tabel</source>
        <translation>Link: no row in the table</translation>
    </message>
    <message>
        <source>Legatura: niciun n4 de la %1 la %2 nu adapteaza vreun rand</source>
        <translation>Link: no n4 from %1 to %2 matches any row</translation>
    </message>
    <message>
        <source>Legatura: n4 = %1 adapteaza %2 din %3 antene</source>
        <translation>Link: n4 = %1 matches %2 of %3 antennas</translation>
    </message>
    <message>
        <source>Aplica n4</source>
        <translation>Apply n4</translation>
    </message>
    <message>
        <source>Legatura: se cauta n4...</source>
        <translation>Link: searching for n4...</translation>
    </message>
    <message>
        <source>Legatura: se cauta n4... %1 %</source>
        <translation>Link: searching for n4... %1 %</translation>
    </message>
</context>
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
        <source>Spirele legaturii L4 (n4 de la 1 la 12) care adapteaza randul, cea mai buna intai</source>
        <translation>The turns of the link L4 (n4 from 1 to 12) that match the row, best first</translation>
    </message>
    <message>
        <source>n4 care adapteaza</source>
        <translation>Matching n4</translation>
    </message>
    <message>
        <source>Curentul si puterea disipata ale fiecarei bobine se arata sau se ascund din meniul antetului (clic dreapta)</source>
        <translation>Each coil&apos;s current and dissipated power are shown or hidden from the header&apos;s menu (right click)</translation>
    </message>
    <message>
        <source>I L1 (A)</source>
        <translation>I L1 (A)</translation>
    </message>
    <message>
        <source>I L2 (A)</source>
        <translation>I L2 (A)</translation>
    </message>
    <message>
        <source>I L3 (A)</source>
        <translation>I L3 (A)</translation>
    </message>
    <message>
        <source>I L4 (A)</source>
        <translation>I L4 (A)</translation>
    </message>
    <message>
        <source>I L5 (A)</source>
        <translation>I L5 (A)</translation>
    </message>
    <message>
        <source>P L1 (W)</source>
        <translation>P L1 (W)</translation>
    </message>
    <message>
        <source>P L2 (W)</source>
        <translation>P L2 (W)</translation>
    </message>
    <message>
        <source>P L3 (W)</source>
        <translation>P L3 (W)</translation>
    </message>
    <message>
        <source>P L4 (W)</source>
        <translation>P L4 (W)</translation>
    </message>
    <message>
        <source>P L5 (W)</source>
        <translation>P L5 (W)</translation>
    </message>
    <message>
        <source>Spire comutate</source>
        <translation>Switch turns</translation>
    </message>
    <message>
        <source>Pozitia comutatorului de benzi: spirele L1 .. L5 in circuit, de exemplu 4 3 7 2 0; gol: tot bobinajul</source>
        <translation>The band switch position: the turns of L1 .. L5 in circuit, e.g. 4 3 7 2 0; empty: the whole winding</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: pozitia comutatorului este de cinci numere de spire, L1 .. L5, de exemplu 4 3 7 2 0</source>
        <translation>&quot;%1&quot;: a switch position is five numbers of turns, L1 .. L5, e.g. 4 3 7 2 0</translation>
    </message>
    <message>
        <source>Intrarile ferestrei principale nu se pot citi: bobinajul nu este cunoscut</source>
        <translation>The main window&apos;s entries cannot be read: the winding is not known</translation>
    </message>
    <message>
        <source>L%1: %2 spire comutate, peste cele %3 ale bobinajului</source>
        <translation>L%1: %2 turns switched in, more than the winding&apos;s %3</translation>
    </message>
    <message>
        <source>Randul %1, %2: celula nu se poate edita</source>
        <translation>Row %1, %2: the cell cannot be edited</translation>
    </message>
    <message>
        <source>Randul %1, %2: %3</source>
        <translation>Row %1, %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nu este un cablu cunoscut</source>
        <translation>&quot;%1&quot; is not a known cable</translation>
    </message>
    <message>
        <source>&quot;%1&quot; trebuie sa fie %2.</source>
        <translation>&quot;%1&quot; must be %2.</translation>
    </message>
    <message>
        <source>linia pierde mai mult de %1 dB la frecventa sarcinii.</source>
        <translation>the line loses more than %1 dB at the load&apos;s frequency.</translation>
    </message>
    <message>
        <source>un nume are cel mult %1 caractere</source>
        <translation>a name holds at most %1 characters</translation>
    </message>
</context>
<context>
    <name>tuner::SmithChart</name>
    <message>
        <source>Nicio sarcina adaptabila la aceasta frecventa</source>
        <translation>No matchable load at this frequency</translation>
    </message>
    <message>
        <source>Randament in %, cu efect pelicular (zona adaptabila: de la %1 la %2 %)</source>
        <translation>Efficiency in %, with the skin effect (matchable region: from %1 to %2 %)</translation>
    </message>
    <message>
        <source>R = %1 ohm  X = %2 ohm</source>
        <translation>R = %1 ohm  X = %2 ohm</translation>
    </message>
    <message>
        <source>R = %1 ohm  X = %2 ohm
(in afara zonei adaptabile)</source>
        <translation>R = %1 ohm  X = %2 ohm
(outside the matchable region)</translation>
    </message>
    <message>
        <source>R = %1 ohm  X = %2 ohm
C1 = %3 pF  C2 = C3 = %4 pF
randament %5 %</source>
        <translation>R = %1 ohm  X = %2 ohm
C1 = %3 pF  C2 = C3 = %4 pF
efficiency %5 %</translation>
    </message>
</context>
<context>
    <name>tuner::SwrChart</name>
    <message>
        <source>Alegeti un rand cu cifre</source>
        <translation>Choose a row with figures</translation>
    </message>
    <message>
        <source>Curba nu se poate calcula pentru acest rand</source>
        <translation>The curve cannot be computed for this row</translation>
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
    <message>
        <source>Banda cu SWR &lt;= %1: niciuna (SWR peste %1 la frecventa randului)</source>
        <translation>Bandwidth at SWR &lt;= %1: none (SWR above %1 at the row&apos;s frequency)</translation>
    </message>
    <message>
        <source>Banda cu SWR &lt;= %1: peste %2 kHz (%3 .. %4 MHz, mai larga decat curba calculata)</source>
        <translation>Bandwidth at SWR &lt;= %1: over %2 kHz (%3 .. %4 MHz, wider than the computed curve)</translation>
    </message>
    <message>
        <source>Banda cu SWR &lt;= %1: %2 kHz (%3 .. %4 MHz)</source>
        <translation>Bandwidth at SWR &lt;= %1: %2 kHz (%3 .. %4 MHz)</translation>
    </message>
    <message>
        <source>±%1 %</source>
        <translation>±%1%</translation>
    </message>
    <message>
        <source>Domeniul aratat in jurul frecventei randului; rotita mouse-ului peste grafic il schimba si ea</source>
        <translation>The span shown around the row&apos;s frequency; the mouse wheel over the chart changes it too</translation>
    </message>
</context>
<context>
    <name>tuner::TForm1</name>
    <message>
        <source>Analiza pe benzi...</source>
        <translation>Band analysis...</translation>
    </message>
    <message>
        <source>Copiaza tabelul valorilor</source>
        <translation>Copy the table of values</translation>
    </message>
    <message>
        <source>Copiaza imaginea graficului</source>
        <translation>Copy the plot&apos;s image</translation>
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
        <source>Aplicat in fereastra principala: %1</source>
        <translation>Applied in the main window: %1</translation>
    </message>
    <message>
        <source>Constantele liniilor</source>
        <translation>Line constants</translation>
    </message>
    <message>
        <source>Arata Z0, factorul de viteza, k1 si k2 ale fiecarei linii</source>
        <translation>Shows each line&apos;s Z0, velocity factor, k1 and k2</translation>
    </message>
    <message>
        <source>Frecventa hartii:</source>
        <translation>Map frequency:</translation>
    </message>
    <message>
        <source> MHz</source>
        <translation> MHz</translation>
    </message>
    <message>
        <source>Harta urmeaza frecventa randului selectat; o alta frecventa tastata ramane pana la alegerea altui rand</source>
        <translation>The map follows the selected row&apos;s frequency; another frequency typed here holds until another row is chosen</translation>
    </message>
    <message>
        <source>SWR pe frecventa</source>
        <translation>SWR over frequency</translation>
    </message>
    <message>
        <source>Harta de acoperire</source>
        <translation>Coverage map</translation>
    </message>
    <message>
        <source>Aplicat in fereastra principala: n4 = %1</source>
        <translation>Applied in the main window: n4 = %1</translation>
    </message>
    <message>
        <source>Aplicat in fereastra principala: n4 = %1; %2 randuri comutate pe legatura au acum n4 = %1</source>
        <translation>Applied in the main window: n4 = %1; %2 rows switched on the link now have n4 = %1</translation>
    </message>
    <message>
        <source>Implicit frecventa randului selectat.

Zona colorata: impedantele la acordor pe care le adapteaza o setare a lui C1 si C2 = C3 din domeniile lor; culoarea arata randamentul.

Sarcinile tabelului la aceasta frecventa sunt marcate, dupa linia lor.

Mouse-ul peste diagrama arata R, X si, in zona, setarea si randamentul.</source>
        <translation>The selected row&apos;s frequency by default.

Coloured region: the impedances at the tuner that some setting of C1 and C2 = C3 within their ranges matches; the colour shows the efficiency.

The table&apos;s loads at this frequency are marked, after their lines.

The mouse over the chart shows R, X and, inside the region, the setting and the efficiency.</translation>
    </message>
    <message>
        <source>frecventa trebuie sa fie de la %1 la %2 MHz:</source>
        <translation>the frequency must be from %1 to %2 MHz:</translation>
    </message>
    <message>
        <source>R este sub 0 ohmi (un analizor citeste asa zgomotul de langa 0 ohmi; nicio sarcina nu da putere inapoi):</source>
        <translation>R is below 0 ohm (an analyzer reads that from noise near 0 ohm; no load gives power back):</translation>
    </message>
    <message>
        <source>R si X trebuie sa fie cel mult %1 ohmi fata de 0:</source>
        <translation>R and X must lie within %1 ohm of 0:</translation>
    </message>
    <message>
        <source>nu este un fisier obisnuit, ci un dosar, un canal, un dispozitiv sau un soclu</source>
        <translation>not a regular file, but a folder, a pipe, a device or a socket</translation>
    </message>
    <message>
        <source>nu se poate citi (eroarea de sistem %1)</source>
        <translation>cannot be read (system error %1)</translation>
    </message>
    <message>
        <source>Curentii si puterile bobinelor</source>
        <translation>Coil currents and powers</translation>
    </message>
    <message>
        <source>Anuleaza</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Reface</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Puterea</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Valorile nominale</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Aplica n4</source>
        <translation>Apply n4</translation>
    </message>
    <message>
        <source>Editare</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>SWR tinta:</source>
        <translation>SWR target:</translation>
    </message>
    <message>
        <source>Un rand e adaptat cand cel mai mic SWR din domeniile condensatoarelor ajunge la aceasta valoare</source>
        <translation>A row is matched when the lowest SWR within the capacitor ranges reaches this value</translation>
    </message>
    <message>
        <source>SWR-ul tinta</source>
        <translation>SWR target</translation>
    </message>
    <message>
        <source>Spatiul cautarii</source>
        <translation>Search space</translation>
    </message>
    <message>
        <source>Proiectare</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>intrarile ferestrei principale nu se pot citi: %1</source>
        <translation>the main window&apos;s entries cannot be read: %1</translation>
    </message>
    <message>
        <source>Randurile tabelului s-au schimbat de la cautare; porniti din nou cautarea</source>
        <translation>The table&apos;s rows changed since the search; start the search again</translation>
    </message>
    <message>
        <source>Aplica proiectul</source>
        <translation>Apply design</translation>
    </message>
    <message>
        <source>Aplicat in fereastra principala: bobinajul %1</source>
        <translation>Applied in the main window: winding %1</translation>
    </message>
    <message>
        <source>trebuie sa fie %1:</source>
        <translation>must be %1:</translation>
    </message>
    <message>
        <source>nu este un cablu cunoscut, nici &quot;fara&quot; sau &quot;alta&quot;:</source>
        <translation>no known cable, nor &quot;none&quot; or &quot;other&quot;:</translation>
    </message>
    <message>
        <source>linie fara lungime:</source>
        <translation>a line without its length:</translation>
    </message>
    <message>
        <source>linia pierde mai mult de %1 dB la frecventa sarcinii:</source>
        <translation>the line loses more than %1 dB at the load&apos;s frequency:</translation>
    </message>
    <message>
        <source>pozitia comutatorului este de cinci numere de spire, L1 .. L5:</source>
        <translation>the switch position is five numbers of turns, L1 .. L5:</translation>
    </message>
    <message>
        <source>Tabelul are %1 randuri: cu inca %2 ar avea %3, peste cele %4 pe care le poate avea un proiect (randul %5 nu mai incape). Tabelul ramane cum era.</source>
        <translation>The table has %1 rows: %2 more would make %3, more than the %4 a design may hold (row %5 does not fit). The table stays as it was.</translation>
    </message>
    <message>
        <source>%1 Niciun rand nu s-a schimbat.</source>
        <translation>%1 No row was changed.</translation>
    </message>
    <message>
        <source>Completare</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Completate: %1 celule</source>
        <translation>Filled: %1 cells</translation>
    </message>
    <message>
        <source>Textul lipit: randul %1 de date: L%2: %3 spire comutate, peste cele %4 ale bobinajului</source>
        <translation>The pasted text: data row %1: L%2: %3 turns switched, more than the %4 of the winding</translation>
    </message>
    <message>
        <source>Textul lipit are pozitii ale comutatorului, dar intrarile ferestrei principale nu se pot citi: bobinajul nu este cunoscut</source>
        <translation>The pasted text has switch positions, but the main window&apos;s entries cannot be read: the winding is not known</translation>
    </message>
    <message>
        <source>coloana %1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>; coloane necunoscute, necitite: %1</source>
        <translation>; unknown columns, not read: %1</translation>
    </message>
    <message>
        <source>%1 %2 %3 &gt; %4 %3</source>
        <translation>%1 %2 %3 &gt; %4 %3</translation>
    </message>
    <message>
        <source>un nume are cel mult %1 caractere:</source>
        <translation>a name holds at most %1 characters:</translation>
    </message>
</context>
</TS>
