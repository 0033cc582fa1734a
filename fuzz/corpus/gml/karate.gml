graph [
  directed 0
  description "Friendships between 34 members of a karate club at a US university in the 1970s; the club split into two factions."
  name "Zachary's karate club"
  year 1977
  node [
    id 0
    betweenness 0.437635
    color "#2e86ab"
    degree 16
    label "1"
    viewSize "(2.5,2.5,1)"
    x -3.881999969482422
    y 0.0430000014603138
  ]
  node [
    id 1
    betweenness 0.053937
    color "#2e86ab"
    degree 9
    label "2"
    viewSize "(1.625,1.625,1)"
    x -2.0739998817443848
    y 1.11899995803833
  ]
  node [
    id 2
    betweenness 0.143657
    color "#2e86ab"
    degree 10
    label "3"
    viewSize "(1.75,1.75,1)"
    x -0.5099999904632568
    y -0.13500000536441803
  ]
  node [
    id 3
    betweenness 0.011909
    color "#2e86ab"
    degree 6
    label "4"
    viewSize "(1.25,1.25,1)"
    x -2.802000045776367
    y -1.0329999923706055
  ]
  node [
    id 4
    betweenness 0.000631
    color "#2e86ab"
    degree 3
    label "5"
    viewSize "(0.875,0.875,1)"
    x -6.828000068664551
    y -0.43799999356269836
  ]
  node [
    id 5
    betweenness 0.029987
    color "#2e86ab"
    degree 4
    label "6"
    x -7.960999965667725
    y -1.3380000591278076
  ]
  node [
    id 6
    betweenness 0.029987
    color "#2e86ab"
    degree 4
    label "7"
    x -7.415999889373779
    y -2.121999979019165
  ]
  node [
    id 7
    betweenness 0.0
    color "#2e86ab"
    degree 4
    label "8"
    x -2.7769999504089355
    y 0.33399999141693115
  ]
  node [
    id 8
    betweenness 0.055927
    color "#2e86ab"
    degree 5
    label "9"
    viewSize "(1.125,1.125,1)"
    x 0.9789999723434448
    y 0.5809999704360962
  ]
  node [
    id 9
    betweenness 0.000848
    color "#e85d04"
    degree 2
    label "10"
    viewSize "(0.75,0.75,1)"
    x 4.428999900817871
    y -2.632999897003174
  ]
  node [
    id 10
    betweenness 0.000631
    color "#2e86ab"
    degree 3
    label "11"
    viewSize "(0.875,0.875,1)"
    x -8.069000244140625
    y 0.17399999499320984
  ]
  node [
    id 11
    betweenness 0.0
    color "#2e86ab"
    degree 1
    label "12"
    viewSize "(0.625,0.625,1)"
    x -6.936999797821045
    y 1.8919999599456787
  ]
  node [
    id 12
    betweenness 0.0
    color "#2e86ab"
    degree 2
    label "13"
    viewSize "(0.75,0.75,1)"
    x -4.561999797821045
    y -3.436000108718872
  ]
  node [
    id 13
    betweenness 0.045863
    color "#2e86ab"
    degree 5
    label "14"
    viewSize "(1.125,1.125,1)"
    x -0.8519999980926514
    y 0.7099999785423279
  ]
  node [
    id 14
    betweenness 0.0
    color "#e85d04"
    degree 2
    label "15"
    viewSize "(0.75,0.75,1)"
    x 6.710999965667725
    y 0.11900000274181366
  ]
  node [
    id 15
    betweenness 0.0
    color "#e85d04"
    degree 2
    label "16"
    viewSize "(0.75,0.75,1)"
    x 4.3470001220703125
    y 2.819999933242798
  ]
  node [
    id 16
    betweenness 0.0
    color "#2e86ab"
    degree 2
    label "17"
    viewSize "(0.75,0.75,1)"
    x -10.0
    y -2.822999954223633
  ]
  node [
    id 17
    betweenness 0.0
    color "#2e86ab"
    degree 2
    label "18"
    viewSize "(0.75,0.75,1)"
    x -5.635000228881836
    y 3.1579999923706055
  ]
  node [
    id 18
    betweenness 0.0
    color "#e85d04"
    degree 2
    label "19"
    viewSize "(0.75,0.75,1)"
    x 7.7870001792907715
    y 1.3509999513626099
  ]
  node [
    id 19
    betweenness 0.032475
    color "#2e86ab"
    degree 3
    label "20"
    viewSize "(0.875,0.875,1)"
    x -1.3639999628067017
    y -1.4320000410079956
  ]
  node [
    id 20
    betweenness 0.0
    color "#e85d04"
    degree 2
    label "21"
    viewSize "(0.75,0.75,1)"
    x 7.063000202178955
    y -1.1109999418258667
  ]
  node [
    id 21
    betweenness 0.0
    color "#2e86ab"
    degree 2
    label "22"
    viewSize "(0.75,0.75,1)"
    x -4.127999782562256
    y 3.312999963760376
  ]
  node [
    id 22
    betweenness 0.0
    color "#e85d04"
    degree 2
    label "23"
    viewSize "(0.75,0.75,1)"
    x 5.421999931335449
    y 3.1989998817443848
  ]
  node [
    id 23
    betweenness 0.017614
    color "#e85d04"
    degree 5
    label "24"
    viewSize "(1.125,1.125,1)"
    x 4.557000160217285
    y -1.0069999694824219
  ]
  node [
    id 24
    betweenness 0.00221
    color "#e85d04"
    degree 3
    label "25"
    viewSize "(0.875,0.875,1)"
    x 2.8289999961853027
    y -4.445000171661377
  ]
  node [
    id 25
    betweenness 0.00384
    color "#e85d04"
    degree 3
    label "26"
    viewSize "(0.875,0.875,1)"
    x 3.2090001106262207
    y -2.8889999389648438
  ]
  node [
    id 26
    betweenness 0.0
    color "#e85d04"
    degree 2
    label "27"
    viewSize "(0.75,0.75,1)"
    x 7.13700008392334
    y 2.7869999408721924
  ]
  node [
    id 27
    betweenness 0.022333
    color "#e85d04"
    degree 4
    label "28"
    x 2.878000020980835
    y -1.8109999895095825
  ]
  node [
    id 28
    betweenness 0.001795
    color "#e85d04"
    degree 3
    label "29"
    viewSize "(0.875,0.875,1)"
    x 1.1890000104904175
    y 1.6679999828338623
  ]
  node [
    id 29
    betweenness 0.002922
    color "#e85d04"
    degree 4
    label "30"
    x 5.9629998207092285
    y 1.1829999685287476
  ]
  node [
    id 30
    betweenness 0.014412
    color "#e85d04"
    degree 4
    label "31"
    x 1.934000015258789
    y 2.174999952316284
  ]
  node [
    id 31
    betweenness 0.138276
    color "#e85d04"
    degree 6
    label "32"
    viewSize "(1.25,1.25,1)"
    x 1.75600004196167
    y -1.149999976158142
  ]
  node [
    id 32
    betweenness 0.145247
    color "#e85d04"
    degree 12
    label "33"
    viewSize "(2,2,1)"
    x 4.122000217437744
    y 0.5460000038146973
  ]
  node [
    id 33
    betweenness 0.304075
    color "#e85d04"
    degree 17
    label "34"
    viewSize "(2.625,2.625,1)"
    x 3.4860000610351562
    y 0.6320000290870667
  ]
  edge [
    source 0
    target 1
  ]
  edge [
    source 0
    target 2
  ]
  edge [
    source 0
    target 3
  ]
  edge [
    source 0
    target 4
  ]
  edge [
    source 0
    target 5
  ]
  edge [
    source 0
    target 6
  ]
  edge [
    source 0
    target 7
  ]
  edge [
    source 0
    target 8
  ]
  edge [
    source 0
    target 10
  ]
  edge [
    source 0
    target 11
  ]
  edge [
    source 0
    target 12
  ]
  edge [
    source 0
    target 13
  ]
  edge [
    source 0
    target 17
  ]
  edge [
    source 0
    target 19
  ]
  edge [
    source 0
    target 21
  ]
  edge [
    source 0
    target 31
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 1
    target 3
  ]
  edge [
    source 1
    target 7
  ]
  edge [
    source 1
    target 13
  ]
  edge [
    source 1
    target 17
  ]
  edge [
    source 1
    target 19
  ]
  edge [
    source 1
    target 21
  ]
  edge [
    source 1
    target 30
  ]
  edge [
    source 2
    target 3
  ]
  edge [
    source 2
    target 7
  ]
  edge [
    source 2
    target 8
  ]
  edge [
    source 2
    target 9
  ]
  edge [
    source 2
    target 13
  ]
  edge [
    source 2
    target 27
  ]
  edge [
    source 2
    target 28
  ]
  edge [
    source 2
    target 32
  ]
  edge [
    source 3
    target 7
  ]
  edge [
    source 3
    target 12
  ]
  edge [
    source 3
    target 13
  ]
  edge [
    source 4
    target 6
  ]
  edge [
    source 4
    target 10
  ]
  edge [
    source 5
    target 6
  ]
  edge [
    source 5
    target 10
  ]
  edge [
    source 5
    target 16
  ]
  edge [
    source 6
    target 16
  ]
  edge [
    source 8
    target 30
  ]
  edge [
    source 8
    target 32
  ]
  edge [
    source 8
    target 33
  ]
  edge [
    source 9
    target 33
  ]
  edge [
    source 13
    target 33
  ]
  edge [
    source 14
    target 32
  ]
  edge [
    source 14
    target 33
  ]
  edge [
    source 15
    target 32
  ]
  edge [
    source 15
    target 33
  ]
  edge [
    source 18
    target 32
  ]
  edge [
    source 18
    target 33
  ]
  edge [
    source 19
    target 33
  ]
  edge [
    source 20
    target 32
  ]
  edge [
    source 20
    target 33
  ]
  edge [
    source 22
    target 32
  ]
  edge [
    source 22
    target 33
  ]
  edge [
    source 23
    target 25
  ]
  edge [
    source 23
    target 27
  ]
  edge [
    source 23
    target 29
  ]
  edge [
    source 23
    target 32
  ]
  edge [
    source 23
    target 33
  ]
  edge [
    source 24
    target 25
  ]
  edge [
    source 24
    target 27
  ]
  edge [
    source 24
    target 31
  ]
  edge [
    source 25
    target 31
  ]
  edge [
    source 26
    target 29
  ]
  edge [
    source 26
    target 33
  ]
  edge [
    source 27
    target 33
  ]
  edge [
    source 28
    target 31
  ]
  edge [
    source 28
    target 33
  ]
  edge [
    source 29
    target 32
  ]
  edge [
    source 29
    target 33
  ]
  edge [
    source 30
    target 32
  ]
  edge [
    source 30
    target 33
  ]
  edge [
    source 31
    target 32
  ]
  edge [
    source 31
    target 33
  ]
  edge [
    source 32
    target 33
  ]
]
