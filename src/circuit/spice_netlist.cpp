#include "circuit/spice_netlist.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "circuit/file_replacement.h"
#include "circuit/series_name.h"

namespace tarvo {
namespace {

// ngspice reads only "." as the decimal point, and reads fixed notation with a scale
// suffix most plainly: the shortest fixed text that reads back as the same double.
std::string spicenumber(double value) {
    std::array<char, 512> text;  // the longest fixed double is about 330 characters
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), result.ptr);
}

// prefix followed by the number: "n4", "RLOSS2". Appended rather than added, which
// GCC 12 warns about wrongly (-Wrestrict on "text" + std::string).
std::string numbered(std::string prefix, std::size_t number) {
    return prefix.append(std::to_string(number));
}

std::string valuetext(const Ladder& ladder, const ComponentPlace& place) {
    return spicenumber(componentvalue(ladder, place)) + (place.part == PartKind::Capacitor ? "p" : "n");
}

// One part between two nodes; an inductor with a loss resistance reaches `to` through
// RLOSS<k> and the node l<k>_loss between them.
void addpart(std::string& netlist, const Ladder& ladder, const ComponentPlace& place, const std::string& from,
             const std::string& to) {
    const std::size_t number = place.branch + 1;
    const double lossOhms = ladder.branches[place.branch].lossOhms;
    if (place.part == PartKind::Inductor && lossOhms != 0) {
        const std::string lossNode = numbered("l", number) + "_loss";
        netlist += designator(place) + " " + from + " " + lossNode + " " + valuetext(ladder, place) + "\n";
        netlist += numbered("RLOSS", number) + " " + lossNode + " " + to + " " + spicenumber(lossOhms) + "\n";
    } else {
        netlist += designator(place) + " " + from + " " + to + " " + valuetext(ladder, place) + "\n";
    }
}

// Branch k (from 0) between two nodes: a lone part; a tank's capacitor and inductor both
// between them; a series resonator's capacitor from `from` to its own node s<k> and its
// inductor on to `to`.
void addbranch(std::string& netlist, const Ladder& ladder, std::size_t k, const std::string& from,
               const std::string& to) {
    const Branch& branch = ladder.branches[k];
    const ComponentPlace capacitor{k, PartKind::Capacitor};
    const ComponentPlace inductor{k, PartKind::Inductor};
    switch (branch.kind) {
        case BranchKind::Capacitor: addpart(netlist, ladder, capacitor, from, to); break;
        case BranchKind::Inductor: addpart(netlist, ladder, inductor, from, to); break;
        case BranchKind::ParallelLC:
            addpart(netlist, ladder, capacitor, from, to);
            addpart(netlist, ladder, inductor, from, to);
            break;
        case BranchKind::SeriesLC: {
            const std::string middle = numbered("s", k + 1);
            addpart(netlist, ladder, capacitor, from, middle);
            addpart(netlist, ladder, inductor, middle, to);
            break;
        }
    }
}

std::string analysisline(const SweepSpan& span) {
    const std::string range =
        spicenumber(span.startMhz) + "meg " + spicenumber(span.stopMhz) + "meg";
    if (span.scale == FrequencyScale::Linear)
        return ".ac lin " + std::to_string(span.points) + " " + range + "\n";
    const double decades = std::log10(span.stopMhz / span.startMhz);
    const double perDecade = std::max(1.0, std::ceil((span.points - 1) / decades));
    return "* " + std::to_string(span.points) + " logarithmic points: whole points per decade\n" +
           ".ac dec " + std::to_string(static_cast<long long>(perDecade)) + " " + range + "\n";
}

}  // namespace

std::string spicenetlist(const Ladder& ladder, const SweepSpan& span,
                         const std::string& dataFileName, const std::string& capacitorSeries,
                         const std::string& inductorSeries) {
    const std::size_t count = ladder.branches.size();
    const std::string sourceOhms = spicenumber(ladder.sourceOhms);
    const std::string loadOhms = spicenumber(ladder.loadOhms);

    const bool band = twosided(ladder.band);
    std::string netlist;
    if (band) {
        netlist = std::string("* Tarvo ") + (ladder.band == BandType::BandPass ? "band-pass" : "band-stop") +
                  " LC ladder: " + std::to_string(count) + " branches, 3 dB edges " +
                  spicenumber(ladder.edges.lowerMhz) + " and " + spicenumber(ladder.edges.upperMhz) +
                  " MHz, centre " + spicenumber(ladder.cutoffMhz) + " MHz\n";
    } else {
        netlist = std::string("* Tarvo ") + (ladder.band == BandType::LowPass ? "low-pass" : "high-pass") +
                  " LC ladder: " + std::to_string(count) + " elements, 3 dB cutoff " +
                  spicenumber(ladder.cutoffMhz) + " MHz, ripple cutoff " + spicenumber(ladder.rippleCutoffMhz) +
                  " MHz\n";
    }
    if (const std::string series = standardvaluesline(capacitorSeries, inductorSeries); !series.empty()) {
        netlist += "* " + series + "\n";
    }
    if (band) {
        netlist += "* Branch 1 is next to the load and branch " + std::to_string(count) +
                   " next to the source; a series resonator's capacitor Ck reaches its inductor Lk\n"
                   "* through the node sk, a tank's Ck and Lk share their nodes.\n";
    } else {
        netlist += "* Element 1 is next to the load and element " + std::to_string(count) +
                   " next to the source, as the design lists them.\n";
    }
    if (ladder.inductorQ) {
        netlist += "* Inductor Q " + spicenumber(static_cast<double>(*ladder.inductorQ)) +
                   ": each inductor Lk has the fixed series loss resistance RLOSSk = 2*pi*" +
                   (band ? "f0" : "fcut") + "*L/Q, set at " +
                   (band ? "the centre, " + spicenumber(ladder.lossFrequencyMhz) + " MHz.\n"
                         : std::string("the 3 dB cutoff.\n"));
    } else {
        netlist += "* Lossless inductors.\n";
    }
    netlist += "* S21 = 2*sqrt(Rsource/Rload)*V(load) for the 1 V AC source.\n";

    netlist += "Rload load 0 " + loadOhms + "\n";
    std::size_t lastSeries = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        if (!ladder.branches[k - 1].shunt) lastSeries = k;
    }
    std::string node = "load";
    for (std::size_t k = 1; k <= count; ++k) {
        if (ladder.branches[k - 1].shunt) {
            addbranch(netlist, ladder, k - 1, node, "0");
        } else {
            const std::string sourceSide = k == lastSeries ? "in" : numbered("n", k);
            addbranch(netlist, ladder, k - 1, sourceSide, node);
            node = sourceSide;
        }
    }
    netlist += "Rsource gen " + node + " " + sourceOhms + "\n";
    netlist += "Vsource gen 0 dc 0 ac 1\n";

    netlist += analysisline(span);
    netlist += ".control\n";
    netlist += "set wr_singlescale\n";
    netlist += "set wr_vecnames\n";
    netlist += "set numdgt=15\n";
    netlist += "run\n";
    netlist += "let s21_db = db(2 * sqrt(" + sourceOhms + " / " + loadOhms + ") * v(load))\n";
    netlist += "wrdata " + dataFileName + " s21_db\n";
    netlist += "quit\n";
    netlist += ".endc\n";
    netlist += ".end\n";
    return netlist;
}

std::string spicedatafilename(const std::string& netlistPath) {
    std::string name = std::filesystem::path(netlistPath).stem().string() + "-s21.data";
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

void savespicenetlist(const std::string& path, const Ladder& ladder, const SweepSpan& span,
                      const std::string& capacitorSeries, const std::string& inductorSeries) {
    checkspan(ladder, span);
    replacefile(path, spicenetlist(ladder, span, spicedatafilename(path), capacitorSeries, inductorSeries));
}

}  // namespace tarvo
