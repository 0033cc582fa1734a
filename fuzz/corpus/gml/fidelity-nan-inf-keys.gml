graph [ directed 1 big 1152921504606846977 node [ id 0 label "a" a NAN b +INF c -INF d Inf e -Inf f NaN ] node [ id 1 label "b" ] edge [ source 0 target 1 source_ "x" ] ]
