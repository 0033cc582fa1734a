graph [
  directed 0
  name "double"
  node [
    id 0
    p NAN
  ]
  node [
    id 1
    p -2.25e+10
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p INF
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
